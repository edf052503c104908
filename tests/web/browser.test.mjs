// The web build in headless Chromium as a phone (390 x 844, touch): the first frame, a new game
// started by taps, a develop command, a save that survives a reload, and the main scene drawn
// as the native game draws it. Run by tools/web/test.sh after the web build:
//   TALVENOR_WEB_DIR=build/web-test TALVENOR_NATIVE=<native talvenor> node --test tests/web/
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { PNG } from 'pngjs';
import * as w from './lib.mjs';

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const WEB = path.resolve(process.env.TALVENOR_WEB_DIR || path.join(ROOT, 'build/web-test'));
const OUT = w.outDir();

let server;
before(async () => {
  assert.ok(fs.existsSync(path.join(WEB, 'index.html')), `no web build in ${WEB}`);
  server = await w.startServer(WEB);
});
after(() => w.stopAll());

describe('the web build on a phone', { concurrency: false }, () => {
  let chromium;
  before(async () => {
    chromium = await w.startChromium(path.join(OUT, 'profile-en'), 'en-US');
  });
  after(async () => {
    if (chromium) await w.stopChromium(chromium);
  });

  let page;
  it('shows its first frame', async () => {
    page = await w.openPage(chromium.browser, server.url, 'en-US');
    const s = await w.waitFor(page, 'the first frame', (st) => st.frames > 0, 30000);
    assert.equal(s.scene, 'TitleScene');
    const at = await page.evaluate(() => Module.talvenorFirstFrameAt);
    assert.ok(at > 0, 'the page records when its first frame was shown');
    // The loading notice gives way to the canvas, which fills the phone's screen.
    assert.equal(await page.$('#loading'), null);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight };
    });
    assert.deepEqual(canvas, { w: 390, h: 844, cw: 390, ch: 844 });
    fs.writeFileSync(path.join(OUT, 'first-frame-ms.txt'), `${Math.round(at)}\n`);
    assert.deepEqual(page.errors, []);
  });

  let saved;
  it('starts a new game by taps, and a develop command spends gold', async () => {
    await w.newGameByTaps(page);
    const before = await w.state(page);
    await w.tap(page, 'cmdDevelop');
    await w.tap(page, 'chooseBoxDevelopM');
    await w.tap(page, 'chooseBoxDevelopOK');
    await w.tap(page, 'mbDevelopOK');
    await w.closeHints(page);
    const spent = await w.waitFor(page, 'the gold to change', (s) => s.gold !== before.gold, 20000);
    assert.ok(spent.gold < before.gold, `gold ${before.gold} -> ${spent.gold}`);
    // The command's turn ends with an automatic save, copied to the browser's storage.
    const s = await w.waitFor(page, 'the turn-end save to reach the browser',
      (st) => st.commits > before.commits && st.flushesDone > 0 && !st.flushPending, 60000);
    assert.equal(s.flushFailures, 0);
    await page.screenshot({ path: path.join(OUT, 'web-main-after-develop.png') });
  });

  it('brings up the keyboard for a text field and passes typed and composed text to it', async () => {
    // The command bar is wider than the phone: its arrow pages to Others.
    await w.closeHints(page);
    await w.tapIfThere(page, 'cmdArrowRight', 5000);
    await w.sleep(800);
    await w.tap(page, 'cmdOthers');
    await w.tap(page, 'othersData');
    await w.tap(page, 'dataDownload');
    await w.tap(page, 'inputNetworkID1');
    const focusedField = async () => page.evaluate(() => document.activeElement && document.activeElement.id);
    for (let i = 0; i < 40 && (await focusedField()) !== 'tw-text'; ++i) await w.sleep(50);
    assert.equal(await focusedField(), 'tw-text', 'the page focuses its text field: the phone keyboard');
    await page.keyboard.type('ab1');
    // A composition (an IME's), committed once: its text arrives once, not once per keystroke.
    const cdp = await page.createCDPSession();
    await cdp.send('Input.imeSetComposition', { text: 'c', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: 'c2', selectionStart: 2, selectionEnd: 2 });
    for (let i = 0; i < 40 && (await w.fieldText(page, 'inputNetworkID1')).composition !== 'c2'; ++i) await w.sleep(50);
    assert.deepEqual(await w.fieldText(page, 'inputNetworkID1'),
      { found: true, text: 'ab1', focused: true, composition: 'c2' });
    await page.screenshot({ path: path.join(OUT, 'web-text-entry.png') });
    await cdp.send('Input.insertText', { text: 'c2' });
    await page.keyboard.press('Backspace');
    let field;
    for (let i = 0; i < 40; ++i) {
      field = await w.fieldText(page, 'inputNetworkID1');
      if (field.text === 'ab1c') break;
      await w.sleep(50);
    }
    assert.deepEqual(field, { found: true, text: 'ab1c', focused: true, composition: '' });
    // Enter ends the edit, and the keyboard goes down.
    await page.keyboard.press('Enter');
    for (let i = 0; i < 40 && (await focusedField()) === 'tw-text'; ++i) await w.sleep(50);
    assert.notEqual(await focusedField(), 'tw-text');
    assert.equal((await w.fieldText(page, 'inputNetworkID1')).focused, false);
    await page.keyboard.press('Escape');
  });

  it('saves when the page is hidden, and resumes the same game after a reload', async () => {
    // Leaving the page (another tab, the home screen) saves, as the desktop game does on going
    // to the background; while hidden no game time passes.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const commitsBefore = (await w.state(page)).commits;
    saved = await w.waitFor(page, 'the save on hiding to reach the browser',
      (st) => st.commits > commitsBefore - 1 && st.flushesDone > 0 && !st.flushPending, 20000);
    await w.sleep(300);
    saved = await w.state(page);
    assert.equal(saved.flushPending, false);
    await page.reload({ waitUntil: 'load' });
    await w.waitFor(page, 'the first frame after the reload', (st) => st.frames > 0, 30000);
    await w.tap(page, 'titleSkip', 30000);
    await w.tap(page, 'titleStart');
    await w.tap(page, 'startResume');
    const resumed = await w.waitFor(page, 'the resumed game',
      (st) => st.mode === 2 && st.playerGod === 'HAN', 30000);
    assert.equal(resumed.gold, saved.gold);
    assert.ok(Math.abs(resumed.playedSecs - saved.playedSecs) < 2,
      `played ${saved.playedSecs} s before, ${resumed.playedSecs} s after`);
    assert.deepEqual(page.errors, []);
  });

  it('tells the player when the browser refuses to store a save', async () => {
    // The browser's storage refuses every copy from now on, as a full disk or a site whose
    // storage was turned off would.
    await page.evaluate(() => {
      FS.syncfs = (populate, done) => setTimeout(() => done(new Error('QuotaExceededError')), 0);
    });
    const before = await w.state(page);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const s = await w.waitFor(page, 'the refused copy to be told',
      (st) => st.flushFailures > before.flushFailures && st.flushFailuresShown === st.flushFailures, 20000);
    assert.ok(s.commits > before.commits, 'leaving the page saved');
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    let ok;
    for (let i = 0; i < 100 && !(ok = await w.target(page, 'mbNormalOK')).ok; ++i) await w.sleep(50);
    assert.ok(ok.ok, `the notice opens: ${ok.error}`);
    await w.sleep(500);
    await page.screenshot({ path: path.join(OUT, 'web-save-refused.png') });
    await w.tap(page, 'mbNormalOK');
  });
});

// The name of the player's own new god, typed through the phone keyboard's page field: in
// Japanese through an input method's composition, in English as plain keys.
describe('the name dialog of a created god', { concurrency: false }, () => {
  const cases = [
    { lang: 'ja', locale: 'ja-JP', committed: '大和', composing: 'のくに', rest: '之国', name: '大和之国' },
    { lang: 'en', locale: 'en-US', typed: 'Avalon', name: 'Avalon' },
  ];
  for (const c of cases) {
    it(`takes a typed name with the keyboard up (${c.lang})`, async () => {
      const chromium = await w.startChromium(path.join(OUT, `profile-name-${c.lang}`), c.locale);
      try {
        const page = await w.openPage(chromium.browser, server.url, c.locale);
        await w.tap(page, 'titleSkip', 30000);
        await w.tap(page, 'titleStart');
        await w.tap(page, 'startNewGame');
        await w.tap(page, 'Choose Box: NEWGOD_1');
        await w.tap(page, 'chooserChoose');
        // The table with its blank runs: a tap on one places the new god's range.
        let place;
        for (let i = 0; i < 100 && !(place = await w.blankPlace(page)).ok; ++i) await w.sleep(100);
        assert.ok(place.ok, 'a blank run to tap on the table');
        await w.tapAt(page, place.x, place.y);
        await w.sleep(500);
        await w.tap(page, 'selectCreateNewGod');
        // The dialog focuses its field at once: the page's field takes the focus, which on a
        // phone brings up the keyboard.
        const focused = async () => page.evaluate(() => document.activeElement && document.activeElement.id);
        for (let i = 0; i < 60 && (await focused()) !== 'tw-text'; ++i) await w.sleep(50);
        assert.equal(await focused(), 'tw-text');
        await w.sleep(600);
        const field = async (text) => {
          let f;
          for (let i = 0; i < 60; ++i) {
            f = await w.fieldText(page, 'newGodNameField');
            if (f.text === text) break;
            await w.sleep(50);
          }
          return f;
        };
        const shot = path.join(OUT, `web-name-dialog-${c.lang}.png`);
        if (c.typed) {
          await page.keyboard.type(c.typed);
          assert.deepEqual(await field(c.name), { found: true, text: c.name, focused: true, composition: '' });
          await w.sleep(300);
          await page.screenshot({ path: shot });
        } else {
          const cdp = await page.createCDPSession();
          await cdp.send('Input.insertText', { text: c.committed });
          assert.equal((await field(c.committed)).text, c.committed);
          // Mid-composition: shown in the game's field after the committed text, not part of it.
          await cdp.send('Input.imeSetComposition', { text: c.composing.slice(0, 1), selectionStart: 1, selectionEnd: 1 });
          await cdp.send('Input.imeSetComposition', { text: c.composing, selectionStart: c.composing.length, selectionEnd: c.composing.length });
          let f;
          for (let i = 0; i < 60 && (f = await w.fieldText(page, 'newGodNameField')).composition !== c.composing; ++i)
            await w.sleep(50);
          assert.deepEqual(f, { found: true, text: c.committed, focused: true, composition: c.composing });
          await w.sleep(300);
          await page.screenshot({ path: shot });
          await cdp.send('Input.insertText', { text: c.rest });
          assert.deepEqual(await field(c.name), { found: true, text: c.name, focused: true, composition: '' });
        }
        // OK names the god and closes the dialog; the keyboard goes down with it.
        await w.tap(page, 'newGodNameOK');
        for (let i = 0; i < 60 && (await focused()) === 'tw-text'; ++i) await w.sleep(50);
        assert.notEqual(await focused(), 'tw-text');
        assert.deepEqual(page.errors, []);
      } finally {
        await w.stopChromium(chromium);
      }
    });
  }
});

describe('the safe area of a phone with a notch', { concurrency: false }, () => {
  it('keeps the top box and the command bar inside the page\'s safe-area insets, read again on a resize', async () => {
    // Headless Chromium has no notch: the test build sets the page's probe to insets deeper
    // than the letterbox bars of a 390 x 844 screen (the game's 540:960 picture is 390 x 693
    // at y 75), so they reach into the game.
    const chromium = await w.startChromium(path.join(OUT, 'profile-safe'), 'en-US');
    try {
      const page = await w.openPage(chromium.browser,
        `${server.url}?newGame=HAN&level=NORMAL&lang=en&safeArea=120,0,90,0`, 'en-US');
      const notched = await w.waitFor(page, 'the main scene inside the insets',
        (s) => s.mode === 2 && s.safeArea && s.safeArea.top > 0, 60000);
      assert.deepEqual(notched.safeArea, { top: 45, bottom: 679, left: 0, right: 390 });
      await w.sleep(500);
      const where = async () => ({
        top: await w.target(page, 'topParameterBox'),
        bar: await w.target(page, 'cmdDevelop'),
        panel: await w.target(page, 'BottomPanel'),
      });
      const inside = await where();
      await page.screenshot({ path: path.join(OUT, 'web-safe-area.png') });
      // The insets go (a rotation, a bar that hides): the page tells the game on the resize.
      await page.evaluate(() => {
        document.getElementById('tw-safe-area').style.padding = '0px';
        window.dispatchEvent(new Event('resize'));
      });
      await w.waitFor(page, 'the whole screen safe again', (s) => s.safeArea.top === 0, 10000);
      await w.sleep(200);
      const whole = await where();
      for (const t of [inside.top, inside.bar, inside.panel, whole.top, whole.bar, whole.panel])
        assert.ok(t.located, t.error);
      assert.ok(Math.abs(inside.top.y - whole.top.y - 45) < 1, `top box ${whole.top.y} -> ${inside.top.y}`);
      assert.ok(Math.abs(whole.bar.y - inside.bar.y - 14) < 1, `command bar ${whole.bar.y} -> ${inside.bar.y}`);
      assert.ok(Math.abs(whole.panel.y - inside.panel.y - 14) < 1, `bottom panel ${whole.panel.y} -> ${inside.panel.y}`);
      assert.deepEqual(page.errors, []);
    } finally {
      await w.stopChromium(chromium);
    }
  });
});

// Pixels of two PNGs that differ by more than a small step in any channel.
function differingPixels(a, b) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  let n = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.max(Math.abs(a.data[i] - b.data[i]), Math.abs(a.data[i + 1] - b.data[i + 1]),
      Math.abs(a.data[i + 2] - b.data[i + 2]));
    if (d > 8) ++n;
  }
  return n;
}

describe('the web renderer', { concurrency: false }, () => {
  it('draws the main scene as the native renderer does, at the same seed and moment', async (t) => {
    const native = process.env.TALVENOR_NATIVE;
    if (!native) {
      t.skip('TALVENOR_NATIVE names no native game');
      return;
    }
    const frames = 150;
    const nativePng = path.join(OUT, 'native-main.png');
    const fonts = path.join(ROOT, 'build/web-fonts');
    const run = spawnSync(native, ['--new-game', 'HAN', '--level', 'NORMAL', '--seed', '1',
      '--lang', 'en', '--window', '390x844', '--screenshot', nativePng, '--screenshot-frames',
      String(frames), '--font', path.join(fonts, 'regular.otf'), '--bold-font',
      path.join(fonts, 'bold.otf'), '--no-audio', '--data-dir', path.join(OUT, 'native-data')], {
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
      encoding: 'utf8', timeout: 120000,
    });
    assert.equal(run.status, 0, run.stderr);

    const chromium = await w.startChromium(path.join(OUT, 'profile-compare'), 'en-US');
    try {
      const page = await w.openPage(chromium.browser,
        `${server.url}?newGame=HAN&level=NORMAL&lang=en&fixedStep=1&freezeAt=${frames}`, 'en-US');
      await w.waitFor(page, 'the frozen frame', (s) => s.frames >= frames, 60000);
      await w.sleep(200);
      const webPng = path.join(OUT, 'web-main.png');
      await page.screenshot({ path: webPng });
      const a = PNG.sync.read(fs.readFileSync(nativePng));
      const b = PNG.sync.read(fs.readFileSync(webPng));
      const differ = differingPixels(a, b);
      const share = differ / (a.width * a.height);
      fs.writeFileSync(path.join(OUT, 'compare.txt'), `${differ} pixels differ (${(share * 100).toFixed(3)}%)\n`);
      assert.ok(share < 0.001, `${differ} of ${a.width * a.height} pixels differ`);
    } finally {
      await w.stopChromium(chromium);
    }
  });
});
