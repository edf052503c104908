// Screenshots and figures of the web build in headless Chromium as a phone (not a test: it
// measures). For each language: the time to the first frame, the main scene, a battle, and the
// work per frame (median and 99th percentile) on the main scene and in the battle.
//   node tests/web/measure.mjs [WEB_DIR] [OUT_DIR]
import fs from 'node:fs';
import path from 'node:path';
import * as w from './lib.mjs';

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const WEB = path.resolve(process.argv[2] || path.join(ROOT, 'build/web-test'));
const OUT = path.resolve(process.argv[3] || path.join(ROOT, 'build/web-measure'));
fs.mkdirSync(OUT, { recursive: true });

function summary(ms) {
  const s = [...ms].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.round(q * (s.length - 1)))];
  return { frames: s.length, median: +at(0.5).toFixed(2), p99: +at(0.99).toFixed(2) };
}

// Work per frame as the game measures it (events to present), sampled on every animation frame.
async function sampleFrames(page, seconds, act) {
  await page.evaluate(() => {
    window.twFrames = [];
    let last = -1;
    const tick = () => {
      const n = Module._tw_test_state ? JSON.parse(Module.UTF8ToString(Module._tw_test_state())).frames : 0;
      if (n !== last) window.twFrames.push(Module._tw_test_last_frame_ms());
      last = n;
      window.twRaf = requestAnimationFrame(tick);
    };
    tick();
  });
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (act) await act();
    await w.sleep(100);
  }
  return summary(await page.evaluate(() => {
    cancelAnimationFrame(window.twRaf);
    return window.twFrames;
  }));
}

async function battle(page) {
  const p = await w.state(page);
  await w.tap(page, 'cmdBattle');
  await w.sleep(1000);
  const opened = await page.evaluate(() => Module._tw_test_open_battle_box());
  if (!opened) throw new Error(`nobody to fight (${JSON.stringify(p)})`);
  await w.sleep(1200);
  await w.tap(page, 'godBoxBattle');
  if (!(await w.tapIfThere(page, 'battleTypeTerritorial', 3000))) await w.tap(page, 'battleTypeChronical');
  await w.tap(page, 'initiateBattleButton');
  await w.waitFor(page, 'the battle', (s) => s.mode === 3, 30000);
}

const server = await w.startServer(WEB);
const figures = {};
for (const lang of ['ja', 'en']) {
  const chromium = await w.startChromium(path.join(OUT, `profile-${lang}`), lang === 'ja' ? 'ja-JP' : 'en-US');
  try {
    const page = await w.openPage(chromium.browser, server.url, lang === 'ja' ? 'ja-JP' : 'en-US');
    await w.waitFor(page, 'the first frame', (s) => s.frames > 0, 30000);
    const firstFrameMs = Math.round(await page.evaluate(() => Module.talvenorFirstFrameAt));
    const nav = await page.evaluate(() => {
      const n = performance.getEntriesByType('navigation')[0];
      return { domContentLoaded: Math.round(n.domContentLoadedEventEnd) };
    });
    await w.newGameByTaps(page);
    await w.sleep(3000);
    await page.screenshot({ path: path.join(OUT, `web_main_${lang}.png`) });
    const main = await sampleFrames(page, 8);
    try {
      await battle(page);
    } catch (e) {
      await page.screenshot({ path: path.join(OUT, `failed_${lang}.png`) });
      throw e;
    }
    const fight = await sampleFrames(page, 15, async () => {
      for (const name of ['battleStartedOK', 'swordListEquip', 'noSwordOK', 'battleAttack'])
        await w.tapIfThere(page, name, 50);
    });
    await page.screenshot({ path: path.join(OUT, `web_battle_${lang}.png`) });
    figures[lang] = { firstFrameMs, ...nav, main, battle: fight, errors: page.errors.slice(0, 5) };
  } finally {
    await w.stopChromium(chromium);
  }
}
w.stopAll();
fs.writeFileSync(path.join(OUT, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(JSON.stringify(figures, null, 2));
