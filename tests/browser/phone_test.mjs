// The game's page in Debian's Chromium, headless, in a phone's viewport (844 x 390 CSS pixels,
// device scale 3, touch): a first start through the consent and a language into level 1, whose
// tutorial is won with touches on the stick and the fire button; the success panel; a reload
// mid-level and one after the win find the saved state where the game left it. Then the page
// without its needs: storage refused (the game plays on from memory and says so), WebGL 2
// missing (the page says so).
//
//   node tests/browser/phone_test.mjs BUILD_DIR [--shot FILE.png]
import { serve, launch, phone, PagePlayer } from './page_player.mjs';

const build = process.argv[2];
if (!build) {
  console.error('usage: phone_test.mjs BUILD_DIR [--shot FILE.png]');
  process.exit(2);
}
const shotAt = process.argv.indexOf('--shot');
const shot = shotAt > 0 ? process.argv[shotAt + 1] : null;

// The seed fixes the draws; the fights are played silent, as the sound's work on this machine's
// software renderer would slow their frames (the sound is checked on its own below).
const query = '?seed=1&sound=0';
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

const server = await serve(build);
const browser = await launch();
try {
  // A fresh visitor (storage of its own): the first start into level 1's tutorial, won.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(phone);
    const p = new PagePlayer(page, server.url);
    try {
      await p.open(query);
      check(await p.storageState() === 'persistent', 'the saved state is on the browser\'s storage');
      await p.tap('PreloadCanvas/ConsentDialog/Box/YesButton');
      await p.tap('MenuCanvas/Languages/EnglishButton');
      await p.tap('MenuCanvas/MainMenu/PlayButton');
      check(await p.state('MenuCanvas/LevelSelection/Page/Level2/Unlocked') !== 1, 'level 2 is locked at first');
      await p.tap('MenuCanvas/LevelSelection/Page/Level1/Unlocked');
      await p.tap('HudCanvas/start_panel/StartButton');
      await p.waitFor(async () => (await p.pref('TutFirstLevel', 0)) === 1, 10, 'the tutorial');
      check(await p.state('HudCanvas/GamePlayCanvas/FireButton') !== 1, 'the fire button waits for the enemy');

      // The thumbs: the stick walks up to the tutorial's enemy, then the fire button fights him.
      const near = await p.pushStick(0, 1, () => p.state('HudCanvas/GamePlayCanvas/FireButton').then((s) => s === 1), 30);
      check(near, 'walking with the stick brings the enemy near and the fire button up');
      if (shot) await page.screenshot({ path: shot });
      const won = await p.holdUntil('HudCanvas/GamePlayCanvas/FireButton',
                                    () => p.state('HudCanvas/level_success_panel/NextButton').then((s) => s === 1), 40);
      if (!won) await page.screenshot({ path: 'browser-test-failure.png' });
      check(won, 'holding the fire button wins the tutorial: the success panel shows');
      check(await p.pref('levels_unlocked', 1) === 2, 'the win unlocks level 2');
      await p.settled();
      await p.reload(query);
      check(await p.pref('levels_unlocked', 1) === 2, 'after a reload "levels_unlocked" is 2');
      await p.tap('MenuCanvas/MainMenu/PlayButton');
      check(await p.waitFor(async () => (await p.state('MenuCanvas/LevelSelection/Page/Level2/Unlocked')) === 1, 10,
                            'level 2 unlocked'), 'level 2 is open on the level selection after the reload');
      check(p.errors.length === 0, `no errors in the page (${p.errors.join(' | ')})`);
    } catch (e) {
      await page.screenshot({ path: 'browser-test-failure.png' });
      throw e;
    }
    await context.close();
  }

  // Sound: the browser's output runs after the first touch, and the menu's music plays in it.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(phone);
    const p = new PagePlayer(page, server.url);
    await p.open('?seed=1');
    await p.tap('PreloadCanvas/ConsentDialog/Box/YesButton');
    const after = await p.audio();
    check(after.state === 'running', `after the first touch the sound runs (${after.state})`);
    await p.tap('MenuCanvas/Languages/EnglishButton');
    let heard = 0;
    await p.waitFor(async () => (heard = (await p.audio()).playing) > 0, 10, 'a sound').catch(() => {});
    check(heard > 0, `the menu is heard (${heard} sounds playing)`);
    await context.close();
  }

  // A reload in the middle of a level keeps what the level had saved.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(phone);
    const p = new PagePlayer(page, server.url);
    await p.open(query);
    await p.tap('PreloadCanvas/ConsentDialog/Box/YesButton');
    await p.tap('MenuCanvas/Languages/EnglishButton');
    await p.tap('MenuCanvas/MainMenu/PlayButton');
    await p.tap('MenuCanvas/LevelSelection/Page/Level1/Unlocked');
    await p.tap('HudCanvas/start_panel/StartButton');
    await p.waitFor(async () => (await p.pref('TutFirstLevel', 0)) === 1, 10, 'the tutorial');
    await p.settled();
    await p.reload(query);
    check(await p.pref('TutFirstLevel', 0) === 1, 'a reload mid-level keeps the tutorial\'s mark');
    check(await p.pref('levels_unlocked', 1) === 1, 'and unlocks nothing the level did not win');
    check(await p.waitFor(async () => (await p.state('MenuCanvas/MainMenu/PlayButton')) === 1, 20, 'the menu'),
          'the reloaded page goes past the consent it already has, to the menu');
    await context.close();
  }

  // Storage refused: the page says so, and the game plays on from memory.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(phone);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {
        get() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); },
      });
    });
    const p = new PagePlayer(page, server.url);
    await p.open(query);
    check(await p.storageState() === 'memory', 'refused storage: the game keeps its state in memory');
    const said = await page.$eval('#storage', (e) => getComputedStyle(e).display !== 'none' ? e.textContent : '');
    check(/refused/.test(said) && /memory/.test(said), `refused storage is said on the page ("${said}")`);
    await p.tap('PreloadCanvas/ConsentDialog/Box/YesButton');
    await p.tap('MenuCanvas/Languages/EnglishButton');
    check(await p.waitFor(async () => (await p.state('MenuCanvas/MainMenu/PlayButton')) === 1, 10, 'the menu'),
          'with storage refused the game plays on to its menu');
    await context.close();
  }

  // No WebGL 2: the page says what is missing instead of showing a black screen.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(phone);
    await page.evaluateOnNewDocument(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
      };
    });
    await page.goto(`${server.url}/index.html`, { waitUntil: 'load' });
    const said = await page.$eval('#problem', (e) => getComputedStyle(e).display !== 'none' ? e.textContent : '');
    check(/WebGL 2/.test(said), `a browser without WebGL 2 is told so ("${said}")`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
if (failures.length) {
  console.error(`${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('all checks held');
