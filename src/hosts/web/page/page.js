// The page around the program: its controls for the picture folder
// (import, export, PNG), the button for the browser's Ctrl+N, and what the
// page says when the program has ended.
'use strict';

var PICTURE_COLUMNS = 100;
var PICTURE_ROWS = 75;
var PICTURE_PIXELS = PICTURE_COLUMNS * PICTURE_ROWS;

var Module = {
  refreshHz: 60,
  print: function(text) { console.log(text); },
  printErr: function(text) { console.warn(text); },
  onPixmoraEnded: function(status) {
    setStatus('PIXMORA has ended' + (status ? ' (status ' + status + ')' : '') +
              '. Reload the page to start it again.');
  },
  onPixmoraBusy: function() {
    setStatus('PIXMORA is open in another tab of this browser: its picture folder is in use.');
  },
};

function setStatus(text) {
  document.getElementById('status').textContent = text;
}

function folder() {
  return Module.pixmora.folder;
}

function pictureFiles() {
  return FS.readdir(folder()).filter(function(name) {
    return name !== '.' && name !== '..' && FS.isFile(FS.stat(folder() + '/' + name).mode);
  }).sort();
}

// The program's own reader and writer of picture files, through its heap.
function withHeap(size, fn) {
  var ptr = Module._malloc(size);
  try {
    return fn(ptr);
  } finally {
    Module._free(ptr);
  }
}

function pictureToIndices(bytes) {
  return withHeap(bytes.length + PICTURE_PIXELS, function(ptr) {
    HEAPU8.set(bytes, ptr);
    var count = Module._pixmora_web_picture_to_indices(ptr, bytes.length, ptr + bytes.length);
    if (count === 0) throw new Error('not a picture file');
    return HEAPU8.slice(ptr + bytes.length, ptr + bytes.length + PICTURE_PIXELS);
  });
}

function indicesToPicture(records) {
  return withHeap(PICTURE_PIXELS * 8, function(ptr) {
    HEAPU8.set(records, ptr);
    var length = Module._pixmora_web_indices_to_picture(ptr, ptr + PICTURE_PIXELS);
    return HEAPU8.slice(ptr + PICTURE_PIXELS, ptr + PICTURE_PIXELS + length);
  });
}

function palette() {
  return withHeap(768, function(ptr) {
    Module._pixmora_web_palette(ptr);
    return HEAPU8.slice(ptr, ptr + 768);
  });
}

// Records run down the columns; PNG rows run across.
function recordsToRows(records) {
  var rows = new Uint8Array(PICTURE_PIXELS);
  for (var n = 0; n < PICTURE_PIXELS; n++) {
    rows[(n % PICTURE_ROWS) * PICTURE_COLUMNS + Math.floor(n / PICTURE_ROWS)] = records[n];
  }
  return rows;
}

function rowsToRecords(rows) {
  var records = new Uint8Array(PICTURE_PIXELS);
  for (var n = 0; n < PICTURE_PIXELS; n++) {
    records[n] = rows[(n % PICTURE_ROWS) * PICTURE_COLUMNS + Math.floor(n / PICTURE_ROWS)];
  }
  return records;
}

function recordsToPng(records) {
  return pixmoraPng.encode(recordsToRows(records), PICTURE_COLUMNS, PICTURE_ROWS, palette());
}

// A PNG's name in the folder: its name without ".png", as a DOS name.
function pictureNameFor(pngName) {
  var base = pngName.replace(/\.png$/i, '').toUpperCase().replace(/[^A-Z0-9]/g, '');
  return (base.slice(0, 8) || 'PICTURE') + '.PIC';
}

async function importFile(name, bytes) {
  var isPng = bytes.length >= 8 && bytes[0] === 137 && bytes[1] === 80 && bytes[2] === 78;
  var target = name;
  var content = bytes;
  if (isPng) {
    var rows = await pixmoraPng.decode(bytes, PICTURE_COLUMNS, PICTURE_ROWS, palette());
    content = indicesToPicture(rowsToRecords(rows));
    target = pictureNameFor(name);
  }
  FS.writeFile(folder() + '/' + target, content);
  await Module.pixmora.sync();
  return target;
}

function exportBytes(name) {
  return FS.readFile(folder() + '/' + name);
}

async function exportPng(name) {
  return recordsToPng(pictureToIndices(exportBytes(name)));
}

async function currentPicturePng() {
  var records = withHeap(PICTURE_PIXELS, function(ptr) {
    if (!Module._pixmora_web_read_picture(ptr)) throw new Error('no picture on the screen');
    return HEAPU8.slice(ptr, ptr + PICTURE_PIXELS);
  });
  return recordsToPng(records);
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
  var select = document.getElementById('export-name');
  var chosen = select.value;
  select.textContent = '';
  pictureFiles().forEach(function(name) {
    var option = document.createElement('option');
    option.value = option.textContent = name;
    select.appendChild(option);
  });
  if (chosen) select.value = chosen;
}

function guarded(fn) {
  return function() {
    Promise.resolve().then(fn).catch(function(e) { setStatus(String(e.message || e)); });
  };
}

// The page gives the program's screen back the keyboard after a control.
function backToScreen() {
  document.getElementById('screen').focus();
}

window.addEventListener('DOMContentLoaded', function() {
  // ?canvas=WxH gives the screen a fixed size in page pixels (the tests').
  var fixed = /^(\d+)x(\d+)$/.exec(new URLSearchParams(location.search).get('canvas') || '');
  if (fixed) {
    var screen = document.getElementById('screen');
    screen.style.flex = 'none';
    screen.style.width = fixed[1] + 'px';
    screen.style.height = fixed[2] + 'px';
  }
  var input = document.getElementById('import-files');
  document.getElementById('import').addEventListener('click', function() { input.click(); });
  input.addEventListener('change', guarded(async function() {
    var names = [];
    for (var file of Array.from(input.files)) {
      names.push(await importFile(file.name, new Uint8Array(await file.arrayBuffer())));
    }
    input.value = '';
    refreshNames();
    setStatus('Imported ' + names.join(', '));
    backToScreen();
  }));
  var select = document.getElementById('export-name');
  select.addEventListener('focus', refreshNames);
  select.addEventListener('pointerdown', refreshNames);
  document.getElementById('export-file').addEventListener('click', guarded(function() {
    refreshNames();
    download(select.value, exportBytes(select.value), 'application/octet-stream');
    backToScreen();
  }));
  document.getElementById('export-file-png').addEventListener('click', guarded(async function() {
    refreshNames();
    download(select.value.replace(/\.[^.]*$/, '') + '.png', await exportPng(select.value),
             'image/png');
    backToScreen();
  }));
  document.getElementById('export-picture-png').addEventListener('click', guarded(async function() {
    download('PICTURE.png', await currentPicturePng(), 'image/png');
    backToScreen();
  }));
  // Ctrl+N opens a window before the page sees it: the button sends it.
  document.getElementById('key-new').addEventListener('click', function() {
    Module.pixmora.push([1, 'n'.codePointAt(0), 0, 2, 0], 'KeyN');
    backToScreen();
  });
});

window.pixmoraPage = {
  importFile: importFile,
  exportBytes: exportBytes,
  exportPng: exportPng,
  currentPicturePng: currentPicturePng,
  pictureFiles: pictureFiles,
};
