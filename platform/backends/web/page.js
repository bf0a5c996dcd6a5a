// The page around the game: checks the browser can run it, gives it the canvas, mounts the saved
// state's folder on the browser's storage before the program starts, writes it through when the
// game changed it, and carries the game's links, shares, sound start and first frame to the page.
var Module = typeof Module !== 'undefined' ? Module : {};
// SDL's sound and capture callbacks call the toolchain's old helper by name; this toolchain has it
// no more, so it is given here over the function table.
function dynCall(signature, pointer, args) { return getWasmTableEntry(pointer).apply(null, args || []); }
(function () {
  const $ = (id) => document.getElementById(id);
  const show = (id, text) => { const e = $(id); e.textContent = text; e.style.display = 'block'; };
  const hide = (id) => { $(id).style.display = 'none'; };

  Module.canvas = $('canvas');
  Module.thStorage = { state: 'loading', reason: '', writes: 0, confirmed: 0, busy: false };
  Module.thProblem = '';
  const problem = (text) => { Module.thProblem = text; hide('status'); show('problem', text); };

  // The game draws with WebGL 2; without it the page says so instead of a black screen.
  let webgl2 = null;
  try { webgl2 = document.createElement('canvas').getContext('webgl2'); } catch (e) { webgl2 = null; }
  if (!webgl2) {
    problem('Tarnhollow needs WebGL 2, which this browser does not offer or has switched off. ' +
            'Try an up-to-date browser, or turn on hardware acceleration in its settings.');
    Module.noInitialRun = true;
    Module.preRun = (Module.preRun || []).concat([() => { addRunDependency('no-webgl2'); }]);
    return;
  }

  // The address's ?seed=, ?touch= and ?sound= become the program's arguments.
  const query = new URLSearchParams(location.search);
  Module.arguments = [];
  for (const name of ['seed', 'touch', 'sound'])
    if (query.has(name)) Module.arguments.push('--' + name, query.get(name));

  const refused = (why) => {
    Module.thStorage.state = 'memory';
    Module.thStorage.reason = String(why && why.message ? why.message : why);
    show('storage', 'This browser refused to store the game (' + Module.thStorage.reason +
         '): you can play, but progress is kept in memory and lost when the page closes.');
    setTimeout(() => hide('storage'), 12000);
  };
  // The game's data package loads in its own step before this one; the saved state joins it.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir('/saved');
    let usable = true;
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, '/saved');
    } catch (e) { usable = false; refused(e); }
    if (!usable) return;
    addRunDependency('saved-state');
    FS.syncfs(true, (err) => {
      if (err) refused(err); else Module.thStorage.state = 'persistent';
      removeRunDependency('saved-state');
    });
  });

  // One write to the browser's storage at a time; a change made during one is written next.
  let writing = false, again = false;
  Module.thWriteThrough = () => {
    if (Module.thStorage.state !== 'persistent') return;
    Module.thStorage.busy = true;
    if (writing) { again = true; return; }
    writing = true;
    Module.thStorage.writes++;
    FS.syncfs(false, (err) => {
      writing = false;
      if (err) show('storage', 'The game could not save to this browser\'s storage: ' + err);
      else Module.thStorage.confirmed++;
      if (again) { again = false; Module.thWriteThrough(); } else Module.thStorage.busy = false;
    });
  };
  const leaving = () => { if (Module.thWriteThrough) Module.thWriteThrough(); };
  addEventListener('pagehide', leaving);
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') leaving(); });

  // Browsers start sound only after the player touches the page: resume it on the first input.
  const resume = () => {
    const contexts = [];
    if (Module.SDL2 && Module.SDL2.audioContext) contexts.push(Module.SDL2.audioContext);
    if (typeof AL !== 'undefined' && AL.contexts)
      for (const c of Object.values(AL.contexts)) if (c && c.audioCtx) contexts.push(c.audioCtx);
    let all = true;
    for (const c of contexts) if (c.state !== 'running') { all = false; c.resume(); }
    if (contexts.length && all) for (const t of ['pointerdown', 'touchstart', 'keydown'])
      removeEventListener(t, resume, true);
  };
  for (const t of ['pointerdown', 'touchstart', 'keydown']) addEventListener(t, resume, true);
  // The sound output's state and how many of its sources are sounding, for the page's tests.
  Module.thAudio = () => {
    const c = typeof AL !== 'undefined' && AL.contexts ? Object.values(AL.contexts).find((x) => x && x.audioCtx) : null;
    if (!c) return { state: 'none', playing: 0 };
    const playing = Object.values(c.sources || {}).filter((s) => s && s.state === 0x1012).length;
    return { state: c.audioCtx.state, playing };
  };

  let toastTimer = 0;
  const toast = (text) => {
    show('toast', text);
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => hide('toast'), 3000);
  };
  Module.thShare = (subject, text) => {
    if (navigator.share) {
      navigator.share({ title: subject, text: text }).catch(() => {});
      return;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(() => toast('Copied to the clipboard: ' + text),
                                               () => toast('Sharing is not possible here'));
      return;
    }
    toast('Sharing is not possible here');
  };
  Module.thLinkOpened = (address) => { Module.thLastLink = address; };
  Module.thFirstFrame = () => { Module.thFirstFrameMs = performance.now(); hide('status'); };
  Module.thCannotStart = (why) => problem('Tarnhollow cannot start in this page: ' + why);
  Module.setStatus = (text) => { if (text && !Module.thFirstFrameMs) $('status').textContent = text; };
})();
