// The page's side of the program. The address may carry:
//   script=TEXT   an input script to play; when the program ends (a headless run at the script's
//                 end, a window at its quit) the trace, the log and the stored files are reported
//   args=OPTIONS  more options for the program, separated by spaces ("--device ipad --scene spa:1")
//   headless=1    play the script without drawing, as fast as the machine goes
//   report=PATH   where to POST the report (JSON); it is also shown in the page's <pre id="report">
// The writable folder and the photo album live in the browser's storage (IndexedDB), so that the
// next visit finds them; they are written back every few seconds and when the program ends.
(function () {
  var STORE = '/persist';
  var query = new URLSearchParams(location.search);
  var script = query.get('script');
  var errors = [];
  var started = false;

  Module.printErr = function (text) {
    errors.push(text);
    console.warn(text);
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The canvas is the display: the program looks for one before it opens its window.
    ENV.SDL_VIDEODRIVER = 'emscripten';
    FS.mkdir(STORE);
    FS.mount(IDBFS, {}, STORE);
    addRunDependency('stored-files');
    FS.syncfs(true, function (error) {
      if (error) console.warn('salon: the stored files could not be read: ' + error);
      removeRunDependency('stored-files');
    });
  });

  function store(done) {
    FS.syncfs(false, function (error) {
      if (error) console.warn('salon: the files could not be stored: ' + error);
      if (done) done();
    });
  }

  function filesUnder(dir) {
    var found = [];
    (function walk(path, name) {
      var entries;
      try { entries = FS.readdir(path); } catch (e) { return; }
      entries.forEach(function (entry) {
        if (entry === '.' || entry === '..') return;
        var full = path + '/' + entry;
        if (FS.isDir(FS.stat(full).mode)) walk(full, name + entry + '/');
        else found.push(name + entry);
      });
    })(dir, '');
    return found.sort();
  }

  function textOf(path) {
    try { return FS.readFile(path, { encoding: 'utf8' }); } catch (e) { return ''; }
  }

  function report(status) {
    var result = {
      status: status,
      trace: textOf('/run/trace.tsv'),
      log: textOf('/run/log.txt'),
      writable: filesUnder(STORE + '/writable'),
      pictures: filesUnder(STORE + '/pictures'),
      errors: errors
    };
    var shown = document.getElementById('report');
    shown.textContent = result.trace;
    shown.hidden = false;
    document.title = 'salon: ended ' + status;
    if (query.get('report')) {
      fetch(query.get('report'), { method: 'POST', body: JSON.stringify(result) });
    }
  }

  Module.onExit = function (status) {
    store(function () { report(status); });
  };

  Module.onRuntimeInitialized = function () {
    document.getElementById('status').hidden = true;
    // Frame pixels one to one; the page's style scales the canvas to the window.
    var args = ['--resources', '/salon', '--writable', STORE + '/writable', '--pictures', STORE + '/pictures',
                '--zoom', '1'];
    FS.mkdirTree('/run');
    if (script !== null) {
      FS.writeFile('/run/script.txt', script);
      args.push('--script', '/run/script.txt', '--trace', '/run/trace.tsv', '--log', '/run/log.txt');
      if (query.get('headless') === '1') args.push('--headless');
    }
    (query.get('args') || '').split(' ').forEach(function (a) { if (a) args.push(a); });
    setInterval(store, 3000);
    addEventListener('pagehide', function () { store(); });
    started = true;
    callMain(args);
  };

  // The browsers start sound only after the player's first touch, click or key. SDL's own resume
  // listens to touchstart, which browsers do not count as one (a finger's tap counts at touchend),
  // so on a phone the sound would never start: the page resumes on the events that do count.
  var ACTIVATIONS = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  var audioContext = function () { return Module.SDL2 && Module.SDL2.audioContext; };
  function resumeAudio() {
    var context = audioContext();
    if (context && context.state === 'suspended') context.resume();
  }
  ACTIVATIONS.forEach(function (type) { addEventListener(type, resumeAudio, true); });

  // The program is told when the sound has started.
  var audioWatch = setInterval(function () {
    var context = audioContext();
    if (!started || !context) return;
    clearInterval(audioWatch);
    var tell = function () {
      if (context.state !== 'running') {
        context.addEventListener('statechange', tell, { once: true });
        return;
      }
      ACTIVATIONS.forEach(function (type) { removeEventListener(type, resumeAudio, true); });
      Module._salon_audioStarted();
    };
    tell();
  }, 100);
})();
