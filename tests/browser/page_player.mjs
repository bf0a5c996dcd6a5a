// Plays the game's page in Debian's Chromium as a phone's player does: finds a control through
// the page's probe of the game's layout (web_ui_at), then touches it with real touch events.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

export const phone = {
  viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
};

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

/// Serves `dir` on the loopback at a free port; { url, close }.
export async function serve(dir) {
  const root = normalize(dir);
  const server = createServer(async (req, res) => {
    const path = normalize(join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    if (!path.startsWith(root)) { res.writeHead(403).end(); return; }
    try {
      const body = await readFile(path);
      res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

/// Debian's Chromium, headless, drawing WebGL with its software renderer.
export function launch() {
  // Sound waits for a gesture, as on a phone; it is muted, not switched off.
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--mute-audio',
                '--autoplay-policy=user-gesture-required'];
  // Chromium's sandbox refuses to start as root; everywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, protocolTimeout: 240000 });
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// A phone's rule for sound, which headless Chromium does not keep (a page it opens counts as
// touched already): an audio context stays suspended until the player's first touch, click or
// key, and only then may the page resume it.
function phoneSoundRule() {
  const Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  let touched = false;
  for (const t of ['touchstart', 'pointerdown', 'mousedown', 'keydown'])
    addEventListener(t, (e) => { if (e.isTrusted) touched = true; }, true);
  class PhoneAudioContext extends Real {
    constructor(...args) {
      super(...args);
      if (!touched) super.suspend();
    }
    resume() { return touched ? super.resume() : Promise.resolve(); }
  }
  window.AudioContext = window.webkitAudioContext = PhoneAudioContext;
}

export class PagePlayer {
  constructor(page, url) {
    this.page = page;
    this.url = url;
    this.errors = [];
    page.on('pageerror', (e) => this.errors.push(String(e)));
    page.on('console', (m) => { if (process.env.TH_PAGE_LOG) console.log('page:', m.text()); });
  }

  /// Loads the page (with `query`) and waits for the game's first frame.
  async open(query = '') {
    if (!this.soundRule) this.soundRule = await this.page.evaluateOnNewDocument(phoneSoundRule);
    await this.page.goto(`${this.url}/index.html${query}`, { waitUntil: 'load' });
    await this.page.waitForFunction('Module.thFirstFrameMs || Module.thProblem', { timeout: 90000, polling: 100 });
    const problem = await this.page.evaluate('Module.thProblem');
    if (problem) throw new Error(`the page could not start the game: ${problem}`);
  }
  reload(query) { return this.open(query); }

  probe(path, what) {
    return this.page.evaluate((p, w) => Module.ccall('web_ui_at', 'number', ['string', 'number'], [p, w]), path, what);
  }
  /// 1 when a finger on the element's centre lands on it, 0 when hidden or covered, -1 when absent.
  state(path) { return this.probe(path, 0); }
  pref(key, fallback) {
    return this.page.evaluate((k, f) => Module.ccall('web_pref_int', 'number', ['string', 'number'], [k, f]), key, fallback);
  }
  storageState() { return this.page.evaluate('Module.thStorage.state'); }
  /// The sound output: { state: the audio context's ("none" without one), playing: sources sounding }.
  audio() { return this.page.evaluate('Module.thAudio()'); }
  /// The page's sound: 'started' (OpenAL sources started), 'held' (plays asked for before it
  /// ran), 'placed' (sources placed in the world), 'running' (1 while it runs); or how many
  /// sources were started with the clip named `clip`.
  sound(what) {
    const which = { started: 0, held: 1, running: 3, placed: 4 }[what];
    return this.page.evaluate((w) => Module.ccall('web_sound_stats', 'number', ['number'], [w]), which);
  }
  soundsOf(clip) {
    return this.page.evaluate((c) => Module.ccall('web_sound_started', 'number', ['string'], [c]), clip);
  }
  audioState() { return this.page.evaluate('Module.thSound ? Module.thSound.audioContext.state : "none"'); }

  /// The element's centre in the page's CSS pixels, and a length in the canvas's pixels in CSS ones.
  async point(path) {
    const [x, y, reach] = [await this.probe(path, 1), await this.probe(path, 2), await this.probe(path, 3)];
    return this.page.evaluate((x, y, reach) => {
      const c = Module.canvas, r = c.getBoundingClientRect();
      return { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height, reach: reach * r.width / c.width };
    }, x, y, reach);
  }

  /// Waits until `cond` holds, for at most `seconds`; throws naming `what` when it never does.
  async waitFor(cond, seconds, what) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if (await cond()) return true;
      await sleep(100);
    }
    throw new Error(`timed out waiting for ${what}`);
  }

  /// Touches the element at `path` once it can be touched: down, a few frames, up.
  async tap(path) {
    await this.waitFor(async () => (await this.state(path)) === 1, 30, path);
    const at = await this.point(path);
    const touch = await this.page.touchscreen.touchStart(at.x, at.y);
    await sleep(120);
    await touch.end();
    await sleep(200);
  }

  /// Pushes the on-screen stick (right, forward, each -1 to 1) until `until` holds or `seconds` pass.
  async pushStick(right, forward, until, seconds) {
    await this.waitFor(async () => (await this.state('stick')) === 1, 20, 'the stick');
    const at = await this.point('stick');
    const touch = await this.page.touchscreen.touchStart(at.x, at.y);
    await sleep(100);
    await touch.move(at.x + right * at.reach * 0.95, at.y - forward * at.reach * 0.95);
    let held = false;
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end && !(held = await until())) await sleep(100);
    await touch.end();
    await sleep(100);
    return held;
  }

  /// Holds a finger on the element at `path` until `until` holds or `seconds` pass.
  async holdUntil(path, until, seconds) {
    await this.waitFor(async () => (await this.state(path)) === 1, 20, path);
    const at = await this.point(path);
    const touch = await this.page.touchscreen.touchStart(at.x, at.y);
    let held = false;
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end && !(held = await until())) await sleep(100);
    await touch.end();
    await sleep(100);
    return held;
  }

  /// Waits until everything the game saved has been confirmed by the browser's storage.
  async settled() {
    await sleep(300);
    await this.page.waitForFunction('!Module.thStorage.busy && Module.thStorage.writes === Module.thStorage.confirmed',
                                    { timeout: 20000, polling: 50 });
  }
}
