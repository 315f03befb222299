// The page side of the web game: the loading screen and what stops a load (said through
// index.html's curbsideBoot), one tab at a time on the saved folder in IndexedDB, sound that
// starts at the first touch, the pause of a hidden tab, the service worker that keeps the game
// for playing offline, and window.curbside, the hook that tests and tools drive it with.
(function () {
  const loading = document.getElementById('loading');
  const boot = window.curbsideBoot;
  // Bytes loaded and expected of each download: the game's wasm, its data, the navigation's wasm.
  const progress = { wasm: [0, 0], data: [0, 0], nav: [0, 0] };

  function showProgress(note) {
    if (!loading) return;
    const parts = Object.values(progress);
    const loaded = parts.reduce((sum, part) => sum + part[0], 0);
    const total = parts.reduce((sum, part) => sum + part[1], 0);
    const share = total > 0 ? Math.min(100, Math.round((loaded / total) * 100)) : 0;
    loading.querySelector('.fill').style.width = share + '%';
    loading.querySelector('.bar').setAttribute('aria-valuenow', String(share));
    if (note) loading.querySelector('.note').textContent = note;
    boot.progressed(parts.every((part) => part[1] > 0 && part[0] >= part[1]));
  }

  // The data package reports "Downloading data... (loaded/total)".
  Module.setStatus = function (text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m) progress.data = [Number(m[1]), Number(m[2])];
    showProgress(null);
  };

  // Fetches the WebAssembly `file`, moving the bar (progress[part]) as its body is read. The
  // answer is handed on as it streams, so the browser compiles while it downloads.
  async function fetchWasm(file, part) {
    const response = await fetch(file, { credentials: 'same-origin' });
    if (!response.ok) throw new TypeError('Failed to fetch ' + file + ': ' + response.status);
    // A compressed answer's Content-Length counts compressed bytes; the body reads decompressed.
    const compressed = response.headers.get('Content-Encoding');
    const total = Number(response.headers.get(compressed ? 'X-Content-Length' : 'Content-Length')) || 0;
    let loaded = 0;
    const counted = response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        loaded += chunk.length;
        progress[part] = [loaded, Math.max(total, loaded)];
        showProgress(null);
        controller.enqueue(chunk);
      },
    }));
    return new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
  }

  // The game's wasm is fetched here so that its download shows on the bar too.
  Module.instantiateWasm = function (imports, receive) {
    const file = Module.locateFile ? Module.locateFile('curbside.wasm', '') : 'curbside.wasm';
    WebAssembly.instantiateStreaming(fetchWasm(file, 'wasm'), imports)
      .then((result) => receive(result.instance, result.module))
      .catch((error) => boot.fail(failureOf(error), 'curbside.wasm: ' + error));
    return {};
  };

  // A module that arrived but does not compile is damaged; anything else kept it from arriving.
  function failureOf(error) {
    return error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError ? 'damaged' : 'network';
  }
  Module.onAbort = (what) => boot.fail('start', 'aborted: ' + what);

  // Navigation: recast-navigation's own WebAssembly, fetched beside the game's (the game waits
  // for it before main runs). Null when it cannot load.
  const navigationWasm = fetchWasm('recast/recast-navigation.wasm.wasm', 'nav');
  const navigationReady = import('./nav.mjs')
    .then((module) => module.createNavigation((imports) => WebAssembly.instantiateStreaming(navigationWasm, imports)))
    .catch((error) => {
      boot.fail(failureOf(error), 'the navigation module: ' + error);
      return null;
    });

  // The level editor's draft (web/editor.mjs keeps it in its own IndexedDB database), as the
  // text of a level file; '' when there is none, which the game reports as a broken level.
  function readEditorDraft() {
    return new Promise((resolve) => {
      const open = indexedDB.open('curbside-editor', 1);
      open.onupgradeneeded = () => open.result.createObjectStore('session');
      open.onerror = () => resolve('');
      open.onsuccess = () => {
        const read = open.result.transaction('session').objectStore('session').get('draft');
        read.onsuccess = () => resolve((read.result && read.result.text) || '');
        read.onerror = () => resolve('');
      };
    });
  }

  // The saved folder: mounted and read back before main runs, so the game finds last session's
  // settings as files. A save is copied on in one IndexedDB transaction; saves that come while a
  // copy runs are copied by one more run after it. Without IndexedDB (blocked, or a private
  // window that refuses it) the folder lives in memory and the player is told once that progress
  // will not be kept.
  let storage = 'indexeddb';
  const playingDraft = new URLSearchParams(location.search).get('draft') === 'editor';
  let persisting = false;
  let persistAgain = false;
  Module.curbsidePersistSaves = function () {
    if (storage !== 'indexeddb') return;
    if (persisting) { persistAgain = true; return; }
    persisting = true;
    FS.syncfs(false, (error) => {
      if (error) console.error('curbside: saving to IndexedDB failed', error);
      persisting = false;
      if (persistAgain) { persistAgain = false; Module.curbsidePersistSaves(); }
    });
  };
  Module.curbsideSavesPending = function () { return persisting || persistAgain; };

  function storageAvailable() {
    try { return typeof indexedDB !== 'undefined' && indexedDB !== null; } catch { return false; }
  }
  function readSaves(done) {
    FS.mkdir('/save');
    if (!storageAvailable()) { storage = 'none'; done(); return; }
    FS.mount(IDBFS, {}, '/save');
    FS.syncfs(true, (error) => {
      if (error) {
        console.error('curbside: reading the saved folder failed', error);
        storage = 'none';
      }
      done();
    });
  }

  // One tab at a time plays: each would otherwise write its own copy of the saved folder over the
  // other's. A second tab says so and waits; once the first closes it reads the saves afresh and
  // starts. (Without the Web Locks API every tab plays, as before.)
  function holdTheGame(granted) {
    const locks = navigator.locks;
    if (!locks) { granted(); return; }
    const hold = () => { granted(); return new Promise(() => {}); };
    locks.request('curbside-game', { ifAvailable: true }, (lock) => {
      if (lock) return hold();
      boot.waiting();
      // A reload finds the lock of the page it replaces for a moment: the message waits a second.
      const say = setTimeout(() => {
        loading.querySelector('.note').textContent = 'Curbside is open in another tab. Play there, or close it and the game goes on here.';
      }, 1000);
      locks.request('curbside-game', () => {
        clearTimeout(say);
        loading.querySelector('.note').textContent = 'Loading…';
        boot.progressed(true);
        return hold();
      });
      return undefined;
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('curbside-nav');
    navigationReady.then((navigation) => {
      if (!navigation) return;
      Module.curbsideNav = navigation;
      removeRunDependency('curbside-nav');
    });
    if (playingDraft) {
      // The editor's draft plays with its records in memory: no saves are read or written, and
      // the player's game in another tab is not waited for.
      addRunDependency('curbside-draft');
      readEditorDraft().then((text) => {
        FS.mkdir('/draft');
        FS.writeFile('/draft/level.json', text);
        FS.mkdir('/save');
        storage = 'draft';
        removeRunDependency('curbside-draft');
      });
      return;
    }
    addRunDependency('curbside-save');
    holdTheGame(() => readSaves(() => removeRunDependency('curbside-save')));
  });

  // Browsers start audio only from a gesture, and count a touch as one when it ends.
  const audioContexts = [];
  const BaseAudioContext = window.AudioContext || window.webkitAudioContext;
  if (BaseAudioContext) {
    window.AudioContext = class extends BaseAudioContext {
      constructor(...args) { super(...args); audioContexts.push(this); }
    };
  }
  function resumeAudio() {
    for (const context of audioContexts) if (context.state === 'suspended') context.resume();
  }
  for (const type of ['pointerup', 'touchend', 'mousedown', 'keydown']) {
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });
  }

  // A hidden tab pauses the game and its sound; shown again, both go on where they were.
  const pausedSound = new Set();
  function followVisibility() {
    if (!window.curbside) return;
    if (document.hidden) {
      Module.pauseMainLoop();
      for (const context of audioContexts) {
        if (context.state === 'running') { pausedSound.add(context); context.suspend(); }
      }
    } else {
      for (const context of pausedSound) context.resume();
      pausedSound.clear();
      Module.resumeMainLoop();
    }
  }
  document.addEventListener('visibilitychange', followVisibility);

  // The service worker keeps this build for playing offline; a newer build it finds installs
  // beside it, and the player is told that it starts the next time the game opens. Resolves once
  // a worker with a whole build is in charge (false where the browser has none).
  function keepForOffline() {
    const workers = navigator.serviceWorker;
    if (!workers) return Promise.resolve(false);
    const tell = () => boot.notice('A new version of Curbside is ready: it starts the next time you open the game.',
                                   ['Restart', () => location.reload()]);
    // A new worker that installs whole beside the one in charge is the new version.
    const follow = (worker) => {
      if (!worker) return;
      const check = () => { if (worker.state === 'installed' && workers.controller) tell(); };
      worker.addEventListener('statechange', check);
      check();
    };
    return workers.register('sw.js').then((registration) => {
      if (!registration) return false;
      follow(registration.waiting);
      follow(registration.installing);
      registration.addEventListener('updatefound', () => follow(registration.installing));
      return workers.ready.then(() => true);
    }).catch((error) => {
      console.error('curbside: no offline copy:', error);
      return false;
    });
  }

  function json(text) { return text ? JSON.parse(text) : null; }
  function nextFrame() { return new Promise((resolve) => requestAnimationFrame(() => resolve())); }

  // Screen pixels of the game (origin bottom-left) to page pixels (origin top-left).
  function toPage(point) {
    if (!point) return null;
    const box = Module.canvas.getBoundingClientRect();
    return {
      x: box.left + (point.x / point.width) * box.width,
      y: box.top + (1 - point.y / point.height) * box.height,
    };
  }

  let markReady;
  const ready = new Promise((resolve) => { markReady = resolve; });

  // [Units: UTF-16 code units] the longest text a hook call takes: a text is copied onto the
  // game's 5 MiB stack at up to 4 bytes a unit, and a longer one overwrote the game's memory.
  const longestText = 65536;

  Module.curbsideStarted = function () {
    const wrap = (name, ret, args) => Module.cwrap(name, ret, args);
    const call = (name, ret, args) => {
      const wrapped = wrap(name, ret, args);
      if (!args.includes('string')) return wrapped;
      return (...values) => {
        for (const value of values) {
          if (typeof value === 'string' && value.length > longestText)
            throw new RangeError(`a text of ${value.length} characters; the page hook takes at most ${longestText}`);
        }
        return wrapped(...values);
      };
    };
    const dump = call('curbside_dump_state', 'string', []);
    const runScript = call('curbside_run_script', 'string', ['string']);
    const scriptRunning = call('curbside_script_running', 'number', []);
    const startBot = call('curbside_start_bot', null, []);
    const botRunning = call('curbside_bot_running', 'number', []);
    const buttonPoint = call('curbside_button_point', 'string', ['string']);
    const cellPoint = call('curbside_cell_point', 'string', ['number', 'number']);
    const framesRun = call('curbside_frames_run', 'number', []);
    const pickablePoints = call('curbside_pickable_points', 'string', []);
    const boardQuiet = call('curbside_board_quiet', 'number', []);
    const takeFrameStats = call('curbside_take_frame_stats', 'string', []);
    const screenState = call('curbside_screen', 'string', []);

    window.curbside = {
      // Resolves, with the page's clock at that moment, at the first frame that takes a tap.
      ready,
      // The game's state, as --dump-state writes it.
      dumpState: () => json(dump()),
      // Plays --script lines; resolves once the last one has run, rejects on a bad script.
      run: async (text) => {
        const errors = runScript(text);
        if (errors) throw new Error(errors);
        while (scriptRunning()) await nextFrame();
      },
      // The bot plays the level to its end; resolves with the state then.
      playWithBot: async () => {
        startBot();
        while (botRunning()) await nextFrame();
        return json(dump());
      },
      // Page pixels of a button (by operation, e.g. "start") or of the stack at a grid cell.
      buttonPoint: (operation) => toPage(json(buttonPoint(operation))),
      cellPoint: (x, y) => toPage(json(cellPoint(x, y))),
      // Page pixels of every stack that may be tapped now.
      pickableStacks: () => json(pickablePoints()).map(toPage),
      // Taps would be taken and nothing on the board moves.
      boardQuiet: () => boardQuiet() !== 0,
      framesRun: () => framesRun(),
      // The game's screen: size and safe area in pixels, orientation.
      screen: () => json(screenState()),
      // Frames run since the last call, with their time and the navigation module's part (ms),
      // in all and frame by frame (frame_ms, frame_navigation_ms, frame_draw_ms).
      frameStats: () => json(takeFrameStats()),
      // The state of each Web Audio context the game's sound opened ("suspended" until the
      // first touch, then "running").
      sound: () => audioContexts.map((context) => context.state),
      // Resolves once every save has reached IndexedDB.
      saved: async () => { while (Module.curbsideSavesPending()) await nextFrame(); },
      // Where the saves go: "indexeddb", "none" when the browser keeps nothing, "draft" (memory
      // only) when the editor's draft plays.
      storage: () => storage,
      // Resolves with true once the game is kept for playing offline (set up after the start).
      offline: null,
    };

    if (storage === 'none') {
      boot.notice('Progress will not be kept: this browser does not let the game store anything.',
                  ['OK', () => boot.notice('')]);
    }
    // A lost WebGL context is not restored (every buffer and texture would have to be made
    // again): the game stops and says so, and its saves are already kept.
    Module.canvas.addEventListener('webglcontextlost', () => {
      Module.pauseMainLoop();
      boot.fail('lost', 'the WebGL context was lost');
    });

    // Ready: the first frame that shows a start button the player can press. The loading screen
    // goes, out of the accessibility tree too.
    boot.started();
    (async function waitForTap() {
      while (!window.curbside.buttonPoint('start') || framesRun() < 1) await nextFrame();
      if (loading && !boot.failed()) {
        loading.classList.add('done');
        loading.setAttribute('aria-hidden', 'true');
        loading.addEventListener('transitionend', () => { if (!boot.failed()) loading.hidden = true; }, { once: true });
      }
      markReady(performance.now());
      window.curbside.offline = keepForOffline();
    })();
  };

  // The start failed (errors on the console): without WebGL 2 that is the reason to give.
  Module.curbsideFailed = function () {
    let webgl = null;
    try { webgl = document.createElement('canvas').getContext('webgl2'); } catch { webgl = null; }
    boot.fail(webgl ? 'start' : 'webgl', 'main returned an error');
  };
})();
