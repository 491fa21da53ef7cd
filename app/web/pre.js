// Runs before main: the user data folder (the store, the event log) is kept in IndexedDB. It is read back from
// there before the game starts, and app/WebPage.cpp writes it back after every change.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/userdata';
  ENV.VELMORA_USER_DATA_DIR = folder;
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('velmora-userdata');
  FS.syncfs(true, function (error) {
    if (error) console.error('velmora: reading the saved data from IndexedDB failed: ' + error);
    removeRunDependency('velmora-userdata');
  });
});

// The page's query is the command line: ?level=3&trace=t.jsonl runs as "--level 3 --trace t.jsonl" (a bare key,
// ?autopilot, is a flag).
Module.arguments = [];
new URLSearchParams(window.location.search).forEach(function (value, key) {
  Module.arguments.push('--' + key);
  if (value !== '') Module.arguments.push(value);
});

// The hooks of the game (app/WebPage.cpp), for the page and its tests.
Module.onRuntimeInitialized = function () {
  var velmora = window.velmora;
  var call = function (name, args) {
    return Module.ccall(name, 'string', args ? args.map(function () { return 'string'; }) : [], args || []);
  };
  // The level trace line of this moment, as the desktop's --trace writes it.
  velmora.trace = function () { return JSON.parse(call('velmora_trace')); };
  // The centre of the widget at an object path ("GarageCanvas/PlayButton"), in CSS pixels of the page.
  velmora.widgetCenter = function (path) {
    var answer = JSON.parse(call('velmora_widget_center', [path]));
    if (answer.error) return null;
    var canvas = Module.canvas;
    var scale = canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1;
    var box = canvas.getBoundingClientRect();
    return { x: box.left + answer.x / scale, y: box.top + answer.y / scale };
  };
  velmora.autopilot = function () { Module.ccall('velmora_autopilot', null, [], []); };
  // What the store holds of the profile now.
  velmora.profile = function () { return JSON.parse(call('velmora_profile')); };
};
