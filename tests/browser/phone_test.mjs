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

// The seed fixes the draws; the visits that check no sound play silent (`sound=0`), which spares
// this machine's software renderer the sound's work; the first visit and the reloaded menu play
// with their sound.
const query = '?seed=1&sound=0';
const withSound = '?seed=1';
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
      await p.open(withSound);
      check(await p.storageState() === 'persistent', 'the saved state is on the browser\'s storage');
      // Before the player touches the page, the browser holds its sound and the game starts none.
      await new Promise((ok) => setTimeout(ok, 1000));
      check(await p.audioState() === 'suspended' && await p.sound('running') === 0,
            `the page's sound waits for the first touch (${await p.audioState()})`);
      check(await p.sound('started') === 0, `nothing plays before the first touch (${await p.sound('started')} started)`);
      await p.tap('PreloadCanvas/ConsentDialog/Box/YesButton');
      check(await p.waitFor(async () => (await p.sound('running')) === 1, 10, 'the page\'s sound'),
            'the first touch starts the page\'s sound');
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
      // What the level played was really started in the page's sound: the menu's music (asked
      // for before the first touch, started after it), the buttons, the player's own shots
      // (flat) and the battle's sounds placed in the world.
      const heard = {};
      for (const clip of ['menu_music', 'click', 'fire_sound']) heard[clip] = await p.soundsOf(clip);
      check(heard.menu_music === 1 && heard.click > 0 && heard.fire_sound > 0,
            `the music, the buttons and the shots play (${JSON.stringify(heard)})`);
      check(await p.sound('placed') > 0, `sounds of the world are placed in it (${await p.sound('placed')})`);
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
    await p.open(withSound);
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
    await p.reload(withSound);
    check(await p.pref('TutFirstLevel', 0) === 1, 'a reload mid-level keeps the tutorial\'s mark');
    check(await p.pref('levels_unlocked', 1) === 1, 'and unlocks nothing the level did not win');
    check(await p.waitFor(async () => (await p.state('MenuCanvas/MainMenu/PlayButton')) === 1, 20, 'the menu'),
          'the reloaded page goes past the consent it already has, to the menu');
    // The menu's music is asked for before this page is touched: it waits, silent, for the touch.
    await new Promise((ok) => setTimeout(ok, 500));
    const early = { held: await p.sound('held'), started: await p.sound('started'), audio: await p.audioState() };
    check(early.held > 0 && early.started === 0 && early.audio === 'suspended',
          `before the first touch the music waits and nothing starts (${JSON.stringify(early)})`);
    await p.tap('MenuCanvas/MainMenu/PlayButton');
    check(await p.waitFor(async () => (await p.soundsOf('menu_music')) === 1, 10, 'the music'),
          'the first touch starts the music that waited');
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
