// Shared pieces of the browser tests: a static server and Chromium, each started here and
// stopped by its process id, and a page driven as a phone (390 x 844, touch).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

async function waitForPort(port, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const ok = await new Promise((resolve) => {
      const c = net.connect(port, '127.0.0.1', () => {
        c.end();
        resolve(true);
      });
      c.on('error', () => resolve(false));
    });
    if (ok) return;
    await sleep(50);
  }
  throw new Error(`nothing listens on 127.0.0.1:${port}`);
}

// Started processes, stopped by their id at the end (or when the run is interrupted).
const started = [];
export function stopAll() {
  for (const p of started.splice(0)) {
    try {
      process.kill(-p.pid, 'SIGTERM');
    } catch (e) {
      try {
        process.kill(p.pid, 'SIGTERM');
      } catch (e2) {}
    }
  }
}
process.on('exit', stopAll);
for (const sig of ['SIGINT', 'SIGTERM']) process.on(sig, () => process.exit(1));

export async function startServer(dir) {
  const port = await freePort();
  const p = spawn('/usr/bin/python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port)], {
    cwd: dir, stdio: ['ignore', 'ignore', 'ignore'], detached: true,
  });
  started.push(p);
  await waitForPort(port, 10000);
  return { url: `http://127.0.0.1:${port}/`, pid: p.pid };
}

// Chromium is started by us (so its process group can be stopped by id) and puppeteer joins it.
export async function startChromium(profile, lang) {
  fs.rmSync(profile, { recursive: true, force: true });
  fs.mkdirSync(profile, { recursive: true });
  const port = await freePort();
  const p = spawn('/usr/bin/chromium', [
    '--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
    '--disable-extensions', '--mute-audio', '--autoplay-policy=user-gesture-required',
    `--lang=${lang}`, `--user-data-dir=${profile}`, `--remote-debugging-port=${port}`,
    '--remote-debugging-address=127.0.0.1', 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'], detached: true, env: { ...process.env, LANGUAGE: lang } });
  started.push(p);
  await waitForPort(port, 30000);
  const browser = await puppeteer.connect({ browserURL: `http://127.0.0.1:${port}`, defaultViewport: null });
  return { browser, pid: p.pid, process: p };
}

export async function stopChromium(c) {
  try {
    await c.browser.disconnect();
  } catch (e) {}
  try {
    process.kill(-c.pid, 'SIGTERM');
  } catch (e) {}
  const end = Date.now() + 5000;
  while (Date.now() < end) {
    try {
      process.kill(c.pid, 0);
    } catch (e) {
      return;
    }
    await sleep(50);
  }
  try {
    process.kill(-c.pid, 'SIGKILL');
  } catch (e) {}
}

export async function openPage(browser, url, lang) {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()) + ' Mobile' });
  await page.evaluateOnNewDocument((l) => {
    Object.defineProperty(navigator, 'languages', { get: () => [l] });
    Object.defineProperty(navigator, 'language', { get: () => l });
  }, lang);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.errors = errors;
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

export async function state(page) {
  return page.evaluate(() => (window.Module && Module.calledRun && Module._tw_test_state
    ? JSON.parse(Module.UTF8ToString(Module._tw_test_state())) : { started: false }));
}

export async function waitFor(page, what, pred, ms = 20000) {
  const end = Date.now() + ms;
  let s;
  while (Date.now() < end) {
    s = await state(page);
    if (pred(s)) return s;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}; state ${JSON.stringify(s)}`);
}

// Asks one of the test build's hooks that take a node's name and answer in JSON.
function askHook(page, hook, name) {
  return page.evaluate((h, n) => {
    const fn = window.Module && Module.calledRun && Module['_' + h];
    if (!fn) return { ok: false, error: 'no hooks' };
    const len = Module.lengthBytesUTF8(n) + 1;
    const p = Module._malloc(len);
    Module.stringToUTF8(n, p, len);
    const out = JSON.parse(Module.UTF8ToString(fn(p)));
    Module._free(p);
    return out;
  }, hook, name);
}

export async function target(page, name) {
  return askHook(page, 'tw_test_target', name);
}

// A finger on the screen (Chrome's touch events, as a phone sends them).
export async function tapAt(page, x, y, holdMs = 60) {
  await page.touchscreen.touchStart(x, y);
  await sleep(holdMs);
  await page.touchscreen.touchEnd();
}

const HINTS = ['WELCOME', 'CHRN_TABLE', 'DEVELOP_DONE', 'HEART_ICR_DONE', 'ENH_STONE', 'SWORD',
  'BATTLE_ATTACK', 'BATTLE_EQUIP', 'BATTLE_INVADING', 'BATTLE_INVADED', 'BATTLE_OCCUPY', 'BATTLE_RETREAT',
  'BATTLE_DID_OCCUPY', 'BATTLE_OCCUPIED'];

// A first-time hint opens on its own timer, so one may stand over whatever comes next; a player
// reads it, closes it and goes on. Closes the hint that is up, if any.
async function closeHintInTheWay(page) {
  for (const n of HINTS) {
    const t = await target(page, `hint${n}OK`);
    if (t.ok) {
      await tapAt(page, t.x, t.y);
      await sleep(500);
      return true;
    }
  }
  return false;
}

// Waits until the named element can be tapped, then taps it like a player.
export async function tap(page, name, ms = 20000) {
  const end = Date.now() + ms;
  let t;
  while (Date.now() < end) {
    t = await target(page, name);
    if (!t.ok && !name.startsWith('hint') && (await closeHintInTheWay(page))) continue;
    if (t.ok) {
      await tapAt(page, t.x, t.y);
      // Dialogs open and close with a short animation; a player waits for it too.
      await sleep(500);
      return t;
    }
    await sleep(50);
  }
  throw new Error(`cannot tap ${name}: ${t && t.error}`);
}

export async function tapIfThere(page, name, ms = 1500) {
  try {
    return await tap(page, name, ms);
  } catch (e) {
    return null;
  }
}

// Plays the front door as a player does: the introduction skipped, the title, a new game as
// the Han with normal difficulty.
export async function newGameByTaps(page) {
  await tap(page, 'titleSkip', 30000);
  await tap(page, 'titleStart');
  await tap(page, 'startNewGame');
  await tap(page, 'Choose Box: HAN');
  await tap(page, 'chooserChoose');
  // The parameter roulette: each tap on its frame stops one wheel.
  for (let i = 0; i < 8 && !(await target(page, 'paramFix')).ok; ++i) {
    const frame = await target(page, 'paramFrame');
    if (frame.located) await tapAt(page, frame.x, frame.y);
    await sleep(400);
  }
  await tap(page, 'paramFix');
  await tap(page, 'levelNormal');
  await tap(page, 'levelStart');
  const s = await waitFor(page, 'the main scene as the Han', (st) => st.mode === 2
    && st.playerGod === 'HAN' && st.gold >= 0, 30000);
  await sleep(1000);
  await closeHints(page);
  return s;
}

// The first-time hints a new game shows, closed as a player closes them.
export async function closeHints(page, rounds = 6) {
  for (let r = 0; r < rounds; ++r) {
    let closed = false;
    for (const n of HINTS) if (await tapIfThere(page, `hint${n}OK`, 60)) closed = true;
    if (!closed && r > 0) return;
    await sleep(300);
  }
}

export function outDir() {
  const dir = process.env.TALVENOR_WEB_OUT || path.resolve('build/web-test-out');
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

export async function fieldText(page, name) {
  return askHook(page, 'tw_test_text', name);
}

// A finger dragged across the screen in small steps, as a swipe.
export async function swipe(page, x0, y0, x1, y1, steps = 12) {
  await page.touchscreen.touchStart(x0, y0);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(x0 + ((x1 - x0) * i) / steps, y0 + ((y1 - y0) * i) / steps);
    await sleep(16);
  }
  await sleep(50);
  await page.touchscreen.touchEnd();
}

// Where a tap would choose a blank run on the table (select mode, the player's own new god).
export async function blankPlace(page) {
  return page.evaluate(() => (window.Module && Module.calledRun && Module._tw_test_blank_place
    ? JSON.parse(Module.UTF8ToString(Module._tw_test_blank_place())) : { ok: false }));
}
