// The browser build measured, one run (docs/web.md quotes it):
//   - the page's download, compressed (gzip -9 of each file the page loads);
//   - the first frame after the page's load in headless Chromium (software WebGL, SwiftShader);
//   - the page's own frame timer (each frame's events, engine step and drawing) with a full wave
//     of level 2 in play, 844 x 390 at device scale 3;
//   - one level played by the bot, headless, in node's engine against the native program.
//
//   node bench/web_bench.mjs [WEB_BUILD_DIR] [NATIVE_PROGRAM]   (build/web, build/dev/tarnhollow)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve, launch, phone, PagePlayer } from '../tests/browser/page_player.mjs';

const build = process.argv[2] || 'build/web';
const native = process.argv[3] || 'build/dev/tarnhollow';
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

let raw = 0, packed = 0;
for (const f of readdirSync(build)) {
  if (!/^index\.(html|js|wasm|data)$/.test(f)) continue;
  const body = readFileSync(join(build, f));
  raw += body.length;
  packed += gzipSync(body, { level: 9 }).length;
}
console.log(`download: ${(raw / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(2)} MB compressed (goal <= 25 MB)`);

const server = await serve(build);
const browser = await launch();
try {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate(phone);
  const p = new PagePlayer(page, server.url);
  await p.open('?seed=1&sound=0');
  const first = await page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    return { sinceLoad: Module.thFirstFrameMs - nav.loadEventEnd, sinceStart: Module.thFirstFrameMs };
  });
  console.log(`first frame: ${first.sinceLoad.toFixed(0)} ms after load (${first.sinceStart.toFixed(0)} ms after the ` +
              `navigation started; goal <= 3000 ms)`);

  // Level 1's tutorial, then level 2 with its wave.
  await p.tap('PreloadCanvas/ConsentDialog/Box/YesButton');
  await p.tap('MenuCanvas/Languages/EnglishButton');
  await p.tap('MenuCanvas/MainMenu/PlayButton');
  await p.tap('MenuCanvas/LevelSelection/Page/Level1/Unlocked');
  await p.tap('HudCanvas/start_panel/StartButton');
  await p.pushStick(0, 1, () => p.state('HudCanvas/GamePlayCanvas/FireButton').then((s) => s === 1), 30);
  await p.holdUntil('HudCanvas/GamePlayCanvas/FireButton',
                    () => p.state('HudCanvas/level_success_panel/NextButton').then((s) => s === 1), 40);
  await p.tap('HudCanvas/level_success_panel/NextButton');
  await p.tap('MenuCanvas/LevelSelection/Page/Level2/Unlocked');
  await p.tap('HudCanvas/start_panel/StartButton');
  // The page's frame timer keeps the last 600 frames: let them all be frames of the wave.
  await sleep(1000);
  const start = await page.evaluate(() => Module.ccall('web_frame_stats', 'number', ['number'], [1]));
  const t0 = Date.now();
  await page.waitForFunction(() => Module.ccall('web_frame_stats', 'number', ['number'], [1]) >= 600, { timeout: 120000 });
  await sleep(Math.max(0, 600 * 17 - (Date.now() - t0)));
  const median = await page.evaluate(() => Module.ccall('web_frame_stats', 'number', ['number'], [0]));
  const rate = await page.evaluate(() => new Promise((ok) => {
    let n = 0; const t = performance.now();
    const f = () => (++n < 120 ? requestAnimationFrame(f) : ok(1000 * n / (performance.now() - t)));
    requestAnimationFrame(f);
  }));
  console.log(`frame time with level 2's wave: median ${median.toFixed(2)} ms over 600 frames (goal <= 16.7 ms); ` +
              `${rate.toFixed(1)} animation frames a second (from ${start} frames kept at the start)`);
  await context.close();
} finally {
  await browser.close();
  server.close();
}

// Three levels by the bot, headless: the browser's engine (node) against the native program.
const run = (cmd, args) => {
  const dir = mkdtempSync(join(tmpdir(), 'th-bench-'));
  const t = process.hrtime.bigint();
  execFileSync(cmd, [...args, '--headless', '--autoplay', '3', '--seed', '1', '--offline', '--data-dir', dir],
               { stdio: ['ignore', 'ignore', 'ignore'] });
  const s = Number(process.hrtime.bigint() - t) / 1e9;
  rmSync(dir, { recursive: true, force: true });
  return s;
};
if (statSync(native, { throwIfNoEntry: false })) {
  const here = run(native, []);
  // This toolchain's loader would fetch its .wasm with node's fetch, which takes no file paths.
  // It finds the game's data beside the node program otherwise.
  const wasm = run(process.execPath, ['--no-experimental-fetch', join(build, 'tarnhollow_node.js'), '--game-data', 'data']);
  console.log(`levels 1 to 3 by the bot, headless: native ${here.toFixed(2)} s, node's engine ${wasm.toFixed(2)} s ` +
              `(ratio ${(wasm / here).toFixed(2)})`);
} else {
  console.log(`no native program at ${native}: the level's ratio is not measured`);
}
