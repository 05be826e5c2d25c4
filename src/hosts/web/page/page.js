// The page around the program: the canvas laid out at its sharpest size,
// the dock with the touch keys and the controls for the picture folder
// (import, export, PNG, palette files), the keyboard's way between them,
// and what the page says when the program has ended or cannot start.
'use strict';

// The picture's size is the program's.
function pictureColumns() { return Module._pixmora_web_picture_columns(); }
function pictureRows() { return Module._pixmora_web_picture_rows(); }
function picturePixels() { return pictureColumns() * pictureRows(); }
var SCREEN_WIDTH = 640;
var SCREEN_HEIGHT = 480;
// Any picture file the program or pixmora-png writes is about 50 KB; a
// larger import is no picture file.
var MAX_PICTURE_FILE_BYTES = 1 << 20;
var FONT_NAME = 'VUZAZU.FNT';
var CTRL = 2;
var SHIFT = 1;
var ALT = 4;

// The touch keys: a label, the key's place (KeyboardEvent.code), what it
// types, its modifiers and what it does. A tap sends the key as the
// keyboard does.
var TOUCH_KEYS = [
  ['B', 'KeyB', 'b', 0, 'Brush'],
  ['E', 'KeyE', 'e', 0, 'Eraser'],
  ['G', 'KeyG', 'g', 0, 'Fill'],
  ['\u21c4', 'KeyG', 'G', SHIFT, 'Replace a colour (Shift+G)'],
  ['D', 'KeyD', 'd', 0, 'Shade'],
  ['I', 'KeyI', 'i', 0, 'Eye-dropper'],
  ['L', 'KeyL', 'l', 0, 'Line'],
  ['U', 'KeyU', 'u', 0, 'Rectangle'],
  ['O', 'KeyO', 'o', 0, 'Ellipse'],
  ['M', 'KeyM', 'm', 0, 'Select'],
  ['X', 'KeyX', 'x', 0, 'Swap the colours'],
  [']', 'BracketRight', ']', 0, 'Larger brush (])'],
  ['[', 'BracketLeft', '[', 0, 'Smaller brush ([)'],
  ['\u25cb', 'BracketRight', '}', SHIFT, 'Square or round brush (})'],
  ['S', 'KeyS', 's', 0, 'Mirror left and right'],
  ['\u21c5', 'KeyS', 'S', SHIFT, 'Mirror top and bottom (Shift+S)'],
  ['T', 'KeyT', 't', 0, 'Transparent paste'],
  ['\u21b6', 'KeyZ', 'z', CTRL, 'Undo (Ctrl+Z)'],
  ['\u21b7', 'KeyY', 'y', CTRL, 'Redo (Ctrl+Y)'],
  ['Cp', 'KeyC', 'c', CTRL, 'Copy the selection (Ctrl+C)'],
  ['Ps', 'KeyV', 'v', CTRL, 'Paste (Ctrl+V)'],
  ['H', 'KeyH', 'h', 0, 'Flip left-right'],
  ['V', 'KeyV', 'v', 0, 'Flip top-bottom'],
  ['R', 'KeyR', 'r', 0, 'Turn clockwise'],
  ['\u21ba', 'KeyR', 'R', SHIFT, 'Turn anticlockwise (Shift+R)'],
  ['#', 'KeyG', 'g', CTRL, 'Cell grid (Ctrl+G)'],
  ['\u23ce', 'Enter', 'Enter', 0, 'Enter'],
  ['Esc', 'Escape', 'Escape', 0, 'Esc'],
  ['\u25c2', 'Comma', ',', 0, 'Previous frame (,)'],
  ['\u25b8', 'Period', '.', 0, 'Next frame (.)'],
  ['+F', 'Insert', 'Insert', 0, 'New frame, a copy of this one (Insert)'],
  ['\u2212F', 'Delete', 'Delete', CTRL, 'Remove this frame (Ctrl+Delete)'],
  ['\u25c2F', 'Comma', ',', ALT, 'Move this frame earlier (Alt+,)'],
  ['F\u25b8', 'Period', '.', ALT, 'Move this frame later (Alt+.)'],
  ['K', 'KeyK', 'k', 0, 'Onion skin (K)'],
  ['\u25b6', 'KeyP', 'p', 0, 'Play the frames (P)'],
];

var Module = {
  refreshHz: 60,
  print: function(text) { console.log(text); },
  printErr: function(text) { console.warn(text); },
  onPixmoraEnded: function(status) {
    setStatus('PIXMORA has ended' + (status ? ' (status ' + status + ')' : '') +
              '. Reload the page to start it again.');
  },
  onPixmoraBusy: function() {
    var busy = document.getElementById('busy');
    busy.textContent = 'PIXMORA is open in another tab of this browser, which holds its ' +
                       'picture folder. Close that tab, then reload this one.';
    busy.hidden = false;
    document.getElementById('screen').hidden = true;
    document.getElementById('dock').hidden = true;
  },
  // A key or a press for the program: what the page said last is done.
  onPixmoraKey: function() { setStatus(''); },
  onPixmoraLeave: function() { toControls(); },
  layoutCanvas: function() { return layout(); },
  pngPicture: function(write, bytes) { return pngPicture(write, bytes); },
};

function setStatus(text) {
  document.getElementById('status').textContent = text;
}

// --- Layout -------------------------------------------------------------

// The canvas's largest sharp size in a box of w x h page pixels: a whole
// number of device pixels for each screen pixel while that is at least 2
// page pixels, else the largest size the browser scales to by nearest
// neighbour (the canvas then holds the screen at its own size).
function fitScreen(w, h, ratio) {
  var deviceW = Math.max(1, Math.floor(w * ratio + 1e-6));
  var deviceH = Math.max(1, Math.floor(h * ratio + 1e-6));
  var whole = Math.min(Math.floor(deviceW / SCREEN_WIDTH), Math.floor(deviceH / SCREEN_HEIGHT));
  if (whole >= 1 && whole / ratio >= 2) {
    return {width: SCREEN_WIDTH * whole, height: SCREEN_HEIGHT * whole,
            deviceW: SCREEN_WIDTH * whole, deviceH: SCREEN_HEIGHT * whole, whole: whole};
  }
  var scale = Math.min(deviceW / SCREEN_WIDTH, deviceH / SCREEN_HEIGHT);
  return {width: SCREEN_WIDTH, height: SCREEN_HEIGHT, deviceW: Math.floor(SCREEN_WIDTH * scale),
          deviceH: Math.floor(SCREEN_HEIGHT * scale), whole: 0};
}

function coarsePointer() {
  return window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
}

// How thick the touch keys (44 x 40 with gaps of 4, and the controls'
// button among them) are along the bottom or the right side of the given
// length.
function touchBarThickness(side, length) {
  var along = side === 'bottom' ? 48 : 44;
  var across = side === 'bottom' ? 44 : 48;
  var perLine = Math.max(1, Math.floor((length - 8) / along));
  return Math.ceil((TOUCH_KEYS.length + 1) / perLine) * across + 8;
}

var controlsOpen = false;

// Lays out the page for the window's size: the canvas at its sharpest
// size, the touch keys beside it on a touch screen, and the controls in
// the room the canvas leaves (bottom or right), or behind a button in a
// corner when there is none, so they never make the canvas smaller.
// Returns the canvas's pixel size.
function layout() {
  var canvas = document.getElementById('screen');
  var ratio = window.devicePixelRatio || 1;
  var fixed = /^(\d+)x(\d+)$/.exec(new URLSearchParams(location.search).get('canvas') || '');
  var dock = document.getElementById('dock');
  var controls = document.getElementById('controls');
  var toggle = document.getElementById('bar-toggle');
  var touchbar = document.getElementById('touchbar');
  var vw = window.innerWidth;
  var vh = window.innerHeight;
  if (fixed) {
    // A fixed size in page pixels (the tests'), the controls below it.
    var w = Number(fixed[1]);
    var h = Number(fixed[2]);
    canvas.style.cssText = 'left:0;top:0;width:' + w + 'px;height:' + h + 'px';
    dock.className = 'bottom';
    dock.style.cssText = 'top:' + h + 'px';
    touchbar.hidden = true;
    toggle.hidden = true;
    controls.hidden = false;
    return {width: Math.round(w * ratio), height: Math.round(h * ratio)};
  }
  var touch = coarsePointer();
  touchbar.hidden = !touch;
  // The controls' button is one of the touch keys on a touch screen.
  if (touch !== (toggle.parentNode === touchbar)) {
    if (touch) {
      touchbar.appendChild(toggle);
    } else {
      dock.insertBefore(toggle, controls);
    }
  }
  // The touch keys go on the side that leaves the larger canvas.
  var best = null;
  ['bottom', 'right'].forEach(function(side) {
    var keys = touch ? touchBarThickness(side, side === 'bottom' ? vw : vh) : 0;
    var fit = side === 'bottom' ? fitScreen(vw, vh - keys, ratio) : fitScreen(vw - keys, vh, ratio);
    if (!best || fit.deviceW > best.fit.deviceW) best = {side: side, keys: keys, fit: fit};
  });
  var fit = best.fit;
  var cssW = fit.deviceW / ratio;
  var cssH = fit.deviceH / ratio;
  // The controls where the canvas leaves room for them.
  var side = best.side;
  dock.className = side;
  dock.style.cssText = '';
  controls.className = '';
  controls.hidden = false;
  toggle.hidden = true;
  var room = side === 'bottom' ? vh - best.keys - cssH : vw - best.keys - cssW;
  var needed = side === 'bottom' ? controls.offsetHeight + 8 : controls.offsetWidth + 8;
  if (!touch && room < needed) {
    var across = vw - cssW;
    dock.className = 'right';
    if (across >= controls.offsetWidth + 8) {
      side = 'right';
      room = across;
      needed = controls.offsetWidth + 8;
    } else {
      dock.className = 'bottom';
    }
  }
  var docked = room >= needed;
  if (!docked) {
    if (!touch) dock.className = 'corner';
    toggle.hidden = false;
    controls.hidden = !controlsOpen;
    controls.className = 'overlay';
  }
  var thickness = best.keys + (docked ? needed : 0);
  var stageW = side === 'right' ? vw - thickness : vw;
  var stageH = side === 'bottom' ? vh - thickness : vh;
  if (docked || touch) {
    if (side === 'bottom') {
      dock.style.height = thickness + 'px';
    } else {
      dock.style.width = thickness + 'px';
    }
  }
  // On whole device pixels, so that a whole scale stays sharp.
  var left = Math.floor((stageW - cssW) / 2 * ratio) / ratio;
  var top = Math.floor((stageH - cssH) / 2 * ratio) / ratio;
  canvas.style.cssText = 'left:' + left + 'px;top:' + top + 'px;width:' + cssW + 'px;height:' +
                         cssH + 'px';
  return {width: fit.width, height: fit.height};
}

function relayout() {
  if (Module.pixmora && Module.pixmora.canvas) {
    Module.pixmora.relayout();
  } else {
    layout();
  }
}

function setControlsOpen(open) {
  controlsOpen = open;
  document.getElementById('bar-toggle').setAttribute('aria-expanded', String(open));
  relayout();
}

// --- The keyboard's way --------------------------------------------------

function backToScreen() {
  if (controlsOpen) setControlsOpen(false);
  document.getElementById('screen').focus({preventScroll: true});
}

// Shift+Tab in the editor: to the first of the controls.
function toControls() {
  var toggle = document.getElementById('bar-toggle');
  if (!toggle.hidden && !controlsOpen) setControlsOpen(true);
  var first = document.querySelector('#controls button, #controls select, #controls input');
  if (first && !document.getElementById('controls').hidden) {
    first.focus();
  } else {
    toggle.focus();
  }
}

// --- The program's files --------------------------------------------------

function folder() {
  return Module.pixmora.folder;
}

function pictureFiles() {
  return FS.readdir(folder()).filter(function(name) {
    return name !== '.' && name !== '..' && FS.isFile(FS.stat(folder() + '/' + name).mode);
  }).sort();
}

function withHeap(size, fn) {
  var ptr = Module._malloc(size);
  try {
    return fn(ptr);
  } finally {
    Module._free(ptr);
  }
}

// A picture file's values as indices in record order, through the
// program's own reader; count is how many it read (all of them for a
// picture).
function readPicture(bytes) {
  return withHeap(bytes.length + picturePixels(), function(ptr) {
    HEAPU8.set(bytes, ptr);
    var count = Module._pixmora_web_picture_to_indices(ptr, bytes.length, ptr + bytes.length);
    return {count: count,
            indices: HEAPU8.slice(ptr + bytes.length, ptr + bytes.length + picturePixels())};
  });
}

function pictureToIndices(bytes) {
  var read = readPicture(bytes);
  if (read.count === 0) throw new Error('not a picture file');
  return read.indices;
}

function indicesToPicture(records) {
  return withHeap(picturePixels() * 8, function(ptr) {
    HEAPU8.set(records, ptr);
    var length = Module._pixmora_web_indices_to_picture(ptr, ptr + picturePixels());
    return HEAPU8.slice(ptr + picturePixels(), ptr + picturePixels() + length);
  });
}

// Why bytes are not a picture file the program reads whole, or nothing:
// text of a value for each pixel, with no control bytes before the end of
// the data.
function notPictureFile(bytes) {
  if (bytes.length > MAX_PICTURE_FILE_BYTES) {
    return 'it is ' + bytes.length + ' bytes; a picture file is text of ' + picturePixels() +
           ' values, well under ' + MAX_PICTURE_FILE_BYTES + ' bytes';
  }
  for (var i = 0; i < bytes.length && bytes[i] !== 0x1A; i++) {
    var b = bytes[i];
    if (b < 0x20 && b !== 9 && b !== 10 && b !== 13) {
      return 'byte ' + i + ' is 0x' + b.toString(16).padStart(2, '0') +
             ', which no picture file holds';
    }
  }
  var count = readPicture(bytes).count;
  if (count < picturePixels()) {
    return 'it holds ' + count + ' of a picture\u2019s ' + picturePixels() + ' values';
  }
  return '';
}

// --- pixmora-png's code, a module of its own loaded when first needed -----

var converter = null;

function pngConverter() {
  if (!converter) {
    converter = new Promise(function(resolve, reject) {
      var script = document.createElement('script');
      script.src = 'pixmora-png.js';
      script.onload = function() { PixmoraPng().then(resolve, reject); };
      script.onerror = function() {
        converter = null;
        reject(new Error('the PNG converter (pixmora-png.js) could not be loaded'));
      };
      document.head.appendChild(script);
    });
  }
  return converter;
}

function inConverter(png, size, fn) {
  var ptr = png._malloc(size);
  try {
    return fn(ptr);
  } finally {
    png._free(ptr);
  }
}

var ERROR_BYTES = 512;

// A PNG as the picture's indices in record order, as `pixmora-png import`
// takes it: whole, or (at) a sprite placed over the picture base.
async function pngToIndices(bytes, at, base, nearest) {
  var png = await pngConverter();
  return inConverter(png, bytes.length + picturePixels() + ERROR_BYTES, function(ptr) {
    var picture = ptr + bytes.length;
    var error = picture + picturePixels();
    png.HEAPU8.set(bytes, ptr);
    png.HEAPU8.set(base, picture);
    var ok = png._pixmora_web_png_import(ptr, bytes.length, at ? at.x : -1, at ? at.y : -1,
                                         nearest ? 1 : 0, picture, error, ERROR_BYTES);
    if (!ok) throw new Error(png.UTF8ToString(error));
    return png.HEAPU8.slice(picture, picture + picturePixels());
  });
}

// Bytes the converter handed over (its length at sizePtr), freed here.
function takeBytes(png, out, sizePtr) {
  var bytes = png.HEAPU8.slice(out, out + png.HEAP32[sizePtr >> 2]);
  png._free(out);
  return bytes;
}

// The picture's indices in record order as `pixmora-png export` writes them.
async function indicesToPng(records, scale, transparent) {
  var png = await pngConverter();
  return inConverter(png, picturePixels() + 4 + ERROR_BYTES, function(ptr) {
    var size = ptr + picturePixels();
    var error = size + 4;
    png.HEAPU8.set(records, ptr);
    var out = png._pixmora_web_png_export(ptr, scale, transparent, size, error, ERROR_BYTES);
    if (!out) throw new Error(png.UTF8ToString(error));
    return takeBytes(png, out, size);
  });
}

// A PNG as a flattened picture in a palette of its own, or such a picture
// as its PNG, for the program's PNG pictures.
async function pngPicture(write, bytes) {
  var png = await pngConverter();
  return inConverter(png, bytes.length + 8 + ERROR_BYTES, function(ptr) {
    // The length's four bytes on a boundary of four, as HEAP32 reads them.
    var size = ptr + ((bytes.length + 3) & ~3);
    var error = size + 4;
    png.HEAPU8.set(bytes, ptr);
    var convert = write ? png._pixmora_web_png_write_picture : png._pixmora_web_png_read_picture;
    var out = convert(ptr, bytes.length, size, error, ERROR_BYTES);
    if (!out) throw new Error(png.UTF8ToString(error));
    return takeBytes(png, out, size);
  });
}

// A picture file's frames as `pixmora-png sheet` lays them out: the PNG and
// its JSON, named after the file. The lengths and the JSON's place come
// first, where they are aligned for HEAP32.
async function framesToSheet(bytes, name, options) {
  var png = await pngConverter();
  return inConverter(png, 64 + ERROR_BYTES + bytes.length, function(ptr) {
    var text = ptr + 16;
    var error = ptr + 64;
    var file = error + ERROR_BYTES;
    png.HEAPU8.set(bytes, file);
    png.stringToUTF8(name, text, 48);
    var out = png._pixmora_web_sheet(file, bytes.length, text, options.scale, options.transparent,
                                     options.duration, ptr, ptr + 4, ptr + 8, error, ERROR_BYTES);
    if (!out) throw new Error(png.UTF8ToString(error));
    var json = takeBytes(png, png.HEAP32[(ptr + 4) >> 2], ptr + 8);
    return {png: takeBytes(png, out, ptr), json: json};
  });
}

// A picture file's frames as `pixmora-png gif` animates them.
async function framesToGif(bytes, options) {
  var png = await pngConverter();
  return inConverter(png, 4 + ERROR_BYTES + bytes.length, function(ptr) {
    var error = ptr + 4;
    var file = error + ERROR_BYTES;
    png.HEAPU8.set(bytes, file);
    var out = png._pixmora_web_gif(file, bytes.length, options.scale, options.transparent,
                                   options.duration, ptr, error, ERROR_BYTES);
    if (!out) throw new Error(png.UTF8ToString(error));
    return takeBytes(png, out, ptr);
  });
}

async function paletteFile(ending) {
  var png = await pngConverter();
  return inConverter(png, 16, function(ptr) {
    png.stringToUTF8('PIXMORA.' + ending, ptr + 4, 12);
    var out = png._pixmora_web_palette_file(ptr + 4, ptr);
    if (!out) throw new Error('no palette file format .' + ending);
    return takeBytes(png, out, ptr);
  });
}

// --- Import and export ----------------------------------------------------

function isPng(bytes) {
  return bytes.length >= 8 && bytes[0] === 137 && bytes[1] === 80 && bytes[2] === 78 &&
         bytes[3] === 71;
}

// A PNG's name in the folder: its name without ".png", as a DOS name.
function pictureNameFor(pngName) {
  var base = pngName.replace(/\.png$/i, '').toUpperCase().replace(/[^A-Z0-9]/g, '');
  return (base.slice(0, 8) || 'PICTURE') + '.PIC';
}

function storedName(name) {
  var wanted = name.toUpperCase();
  return pictureFiles().find(function(n) { return n.toUpperCase() === wanted; });
}

// Asks whether name, which the folder has, may be replaced.
function askReplace(name) {
  var dialog = document.getElementById('ask');
  document.getElementById('ask-text').textContent =
      name + ' is in the picture folder already. Replace it with the imported file?';
  return new Promise(function(resolve) {
    dialog.addEventListener('close', function done() {
      dialog.removeEventListener('close', done);
      resolve(dialog.returnValue === 'replace');
    });
    dialog.returnValue = '';
    dialog.showModal();
  });
}

function importOptions() {
  var x = document.getElementById('import-at-x').value;
  var y = document.getElementById('import-at-y').value;
  var at = null;
  if (x !== '' || y !== '') {
    if (x === '' || y === '') throw new Error('a PNG\u2019s place needs both x and y');
    at = {x: Number(x), y: Number(y)};
  }
  return {at: at, into: document.getElementById('import-into').value,
          nearest: document.getElementById('import-nearest').checked};
}

// One file into the folder: a picture file as it is, a PNG as a picture
// file named after it. Refused: the font, what is no picture file, a PNG
// pixmora-png refuses. A name the folder has is replaced only when the
// user says so (ask). The name stored, or null when the user kept the
// stored file.
async function importFile(name, bytes, options, ask) {
  options = options || {};
  var png = isPng(bytes);
  var target = png ? pictureNameFor(name) : name;
  if (target.toUpperCase() === FONT_NAME) {
    throw new Error(name + ': ' + FONT_NAME + ' is the program\u2019s font; an import never ' +
                    'replaces it');
  }
  var content = bytes;
  if (png) {
    var base = new Uint8Array(picturePixels());
    if (options.into) base = pictureToIndices(exportBytes(options.into));
    var records;
    try {
      records = await pngToIndices(bytes, options.at, base, options.nearest);
    } catch (e) {
      throw new Error(name + ': ' + e.message);
    }
    content = indicesToPicture(records);
  } else {
    var why = notPictureFile(bytes);
    if (why) throw new Error(name + ' is neither a picture file nor a PNG: ' + why);
  }
  var existing = storedName(target);
  if (existing) {
    if (!ask || !(await ask(existing))) return null;
    target = existing;
  }
  FS.writeFile(folder() + '/' + target, content);
  if (!(await Module.pixmora.sync())) {
    throw new Error('the browser refused to store ' + target + ' (its storage is full or ' +
                    'unavailable); it was not imported');
  }
  return target;
}

function exportBytes(name) {
  return FS.readFile(folder() + '/' + name);
}

function exportOptions() {
  var transparent = document.getElementById('png-transparent').value;
  return {scale: Number(document.getElementById('png-scale').value || 1),
          transparent: transparent === '' ? -1 : Number(transparent)};
}

async function exportPng(name, options) {
  options = options || {scale: 1, transparent: -1};
  return indicesToPng(pictureToIndices(exportBytes(name)), options.scale, options.transparent);
}

// Every frame of a folder file, each lasting FRAME_MS, as a sheet with its
// JSON or as a GIF.
var FRAME_MS = 100;

function baseName(name) {
  return name.replace(/\.[^.]*$/, '');
}

async function exportSheet(name, options) {
  options = options || {scale: 1, transparent: -1};
  return framesToSheet(exportBytes(name), baseName(name),
                       {scale: options.scale, transparent: options.transparent,
                        duration: FRAME_MS});
}

async function exportGif(name, options) {
  options = options || {scale: 1, transparent: -1};
  return framesToGif(exportBytes(name), {scale: options.scale, transparent: options.transparent,
                                         duration: FRAME_MS});
}

// The picture as it stands, every frame of it, its frames' duration and
// its name; null when the editor screen is not up.
function currentPicture() {
  var size = Module._pixmora_web_take_picture();
  if (!size) return null;
  var file = withHeap(size, function(ptr) {
    Module._pixmora_web_taken_file(ptr);
    return HEAPU8.slice(ptr, ptr + size);
  });
  var name = withHeap(256, function(ptr) {
    Module._pixmora_web_taken_name(ptr, 256);
    return UTF8ToString(ptr);
  });
  return {file: file, duration: Module._pixmora_web_taken_frame_duration(), name: name};
}

function takenPicture() {
  var picture = currentPicture();
  if (!picture) throw new Error('no picture on the screen');
  return picture;
}

// The frames of the picture as it stands as a sheet with its JSON, and as
// a GIF, each frame lasting as long as the editor plays it.
async function currentPictureSheet(options) {
  options = options || {scale: 1, transparent: -1};
  var picture = takenPicture();
  return framesToSheet(picture.file, openPictureBase(),
                       {scale: options.scale, transparent: options.transparent,
                        duration: picture.duration});
}

async function currentPictureGif(options) {
  options = options || {scale: 1, transparent: -1};
  var picture = takenPicture();
  return framesToGif(picture.file, {scale: options.scale, transparent: options.transparent,
                                    duration: picture.duration});
}

function currentIndices() {
  return withHeap(picturePixels(), function(ptr) {
    if (!Module._pixmora_web_read_picture(ptr)) throw new Error('no picture on the screen');
    return HEAPU8.slice(ptr, ptr + picturePixels());
  });
}

async function currentPicturePng(options) {
  options = options || {scale: 1, transparent: -1};
  return indicesToPng(currentIndices(), options.scale, options.transparent);
}

// The open picture's name without its ending; PICTURE for a picture not
// saved or loaded yet.
function openPictureBase() {
  var picture = currentPicture();
  return baseName(picture ? picture.name : '') || 'PICTURE';
}

function download(name, bytes, type) {
  var url = URL.createObjectURL(new Blob([bytes], {type: type}));
  var link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
}

function refreshNames() {
  [['export-name', false], ['import-into', true]].forEach(function(list) {
    var select = document.getElementById(list[0]);
    var chosen = select.value;
    select.textContent = '';
    if (list[1]) select.appendChild(new Option('a blank picture', ''));
    pictureFiles().forEach(function(name) {
      if (name.toUpperCase() !== FONT_NAME) select.appendChild(new Option(name, name));
    });
    select.value = chosen;
    if (select.selectedIndex < 0) select.selectedIndex = 0;
  });
}

// A control's action: the status says what it did or why it failed.
function guarded(fn) {
  return function() {
    setStatus('');
    Promise.resolve().then(fn).catch(function(e) { setStatus(String(e.message || e)); });
  };
}

function buildTouchBar() {
  var bar = document.getElementById('touchbar');
  TOUCH_KEYS.forEach(function(entry) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = entry[0];
    button.title = entry[4];
    button.setAttribute('aria-label', entry[4]);
    button.dataset.code = entry[1];
    // Taps leave the keyboard focus on the canvas.
    button.addEventListener('pointerdown', function(e) { e.preventDefault(); });
    button.addEventListener('click', function() {
      Module.onPixmoraKey();
      Module.pixmora.key(entry[1], entry[2], entry[3]);
      backToScreen();
    });
    bar.appendChild(button);
  });
}

window.addEventListener('DOMContentLoaded', function() {
  buildTouchBar();
  var scale = document.getElementById('png-scale');
  for (var s = 1; s <= 16; s++) scale.appendChild(new Option(s + 'x', String(s)));
  layout();
  window.addEventListener('resize', function() {
    if (!Module.pixmora || !Module.pixmora.canvas) layout();
  });
  window.matchMedia('(pointer: coarse)').addEventListener('change', relayout);

  var canvas = document.getElementById('screen');
  canvas.addEventListener('focus', function() { canvas.classList.add('focused'); });
  canvas.addEventListener('blur', function() { canvas.classList.remove('focused'); });
  canvas.focus({preventScroll: true});
  // Esc in any control gives the keyboard back to the editor.
  document.getElementById('dock').addEventListener('keydown', function(e) {
    if (e.key === 'Escape') {
      e.preventDefault();
      backToScreen();
    }
  });
  document.getElementById('bar-toggle').addEventListener('click', function() {
    setControlsOpen(!controlsOpen);
    if (controlsOpen) toControls();
  });

  var input = document.getElementById('import-files');
  document.getElementById('import').addEventListener('click', function() { input.click(); });
  input.addEventListener('change', guarded(async function() {
    var files = Array.from(input.files);
    input.value = '';
    var options = importOptions();
    var done = [];
    var kept = [];
    try {
      for (var file of files) {
        var stored = await importFile(file.name, new Uint8Array(await file.arrayBuffer()), options,
                                      askReplace);
        (stored ? done : kept).push(stored || file.name);
      }
    } finally {
      refreshNames();
    }
    setStatus((done.length ? 'Imported ' + done.join(', ') : 'Nothing imported') +
              (kept.length ? '; kept the stored file for ' + kept.join(', ') : ''));
    backToScreen();
  }));
  ['export-name', 'import-into'].forEach(function(id) {
    var select = document.getElementById(id);
    select.addEventListener('focus', refreshNames);
    select.addEventListener('pointerdown', refreshNames);
  });
  var select = document.getElementById('export-name');
  document.getElementById('export-file').addEventListener('click', guarded(function() {
    refreshNames();
    download(select.value, exportBytes(select.value), 'application/octet-stream');
    backToScreen();
  }));
  document.getElementById('export-file-png').addEventListener('click', guarded(async function() {
    refreshNames();
    download(baseName(select.value) + '.png',
             await exportPng(select.value, exportOptions()), 'image/png');
    backToScreen();
  }));
  document.getElementById('export-file-sheet').addEventListener('click', guarded(async function() {
    refreshNames();
    var sheet = await exportSheet(select.value, exportOptions());
    download(baseName(select.value) + '.json', sheet.json, 'application/json');
    download(baseName(select.value) + '.png', sheet.png, 'image/png');
    backToScreen();
  }));
  document.getElementById('export-file-gif').addEventListener('click', guarded(async function() {
    refreshNames();
    download(baseName(select.value) + '.gif', await exportGif(select.value, exportOptions()),
             'image/gif');
    backToScreen();
  }));
  document.getElementById('export-picture-png').addEventListener('click', guarded(async function() {
    download(openPictureBase() + '.png', await currentPicturePng(exportOptions()), 'image/png');
    backToScreen();
  }));
  document.getElementById('export-picture-sheet').addEventListener('click',
                                                                   guarded(async function() {
    var sheet = await currentPictureSheet(exportOptions());
    download(openPictureBase() + '.json', sheet.json, 'application/json');
    download(openPictureBase() + '.png', sheet.png, 'image/png');
    backToScreen();
  }));
  document.getElementById('export-picture-gif').addEventListener('click', guarded(async function() {
    download(openPictureBase() + '.gif', await currentPictureGif(exportOptions()), 'image/gif');
    backToScreen();
  }));
  document.getElementById('export-palette').addEventListener('click', guarded(async function() {
    var ending = document.getElementById('palette-format').value;
    download('PIXMORA.' + ending, await paletteFile(ending), 'text/plain');
    backToScreen();
  }));
  // Ctrl+N opens a window before the page sees it: the button sends it.
  document.getElementById('key-new').addEventListener('click', function() {
    Module.pixmora.key('KeyN', 'n', CTRL);
    backToScreen();
  });

  // The page's files for use without a network; a new version waits for
  // the next start.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function() {});
  }
});

window.pixmoraPage = {
  importFile: importFile,
  exportBytes: exportBytes,
  exportPng: exportPng,
  exportSheet: exportSheet,
  exportGif: exportGif,
  currentPicturePng: currentPicturePng,
  currentPictureSheet: currentPictureSheet,
  currentPictureGif: currentPictureGif,
  pictureFiles: pictureFiles,
  pngToIndices: pngToIndices,
  paletteFile: paletteFile,
  fitScreen: fitScreen,
};
