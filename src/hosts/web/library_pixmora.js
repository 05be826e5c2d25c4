// The page's side of the web host (web_host.cpp): the canvas, the page's
// keyboard, pointer and touch events as a queue the host drains, the
// waits that suspend the program, and the picture folder in IndexedDB.
#if !ASYNCIFY
{{{ (() => { throw new Error('the web host suspends the program in its waits: link with -sASYNCIFY'); })() }}}
#endif

mergeInto(LibraryManager.library, {
  $PIXMORA__deps: ['$FS', '$IDBFS'],
  $PIXMORA__postset: 'PIXMORA.install();',
  $PIXMORA: {
    folder: '/pictures',
    events: [],
    wake: null,
    yields: [],
    channel: null,
    canvas: null,
    context: null,
    image: null,
    layoutMap: null,
    buttons: 0,
    lastX: 0,
    lastY: 0,
    audio: null,
    syncing: null,
    halted: null,
    puts: 0,
    firstFrameMs: null,
    lastPutMs: null,
    // The title as the program set it, and whether the pointer is over
    // the canvas: the pointer's cell is shown only then.
    title: 'PIXMORA',
    pointerOver: false,
    // Fingers on the canvas: pointerId -> {x, y, startX, startY}.
    touches: {},
    touch: null,

    // Keys that stay the browser's: reloading, closing and opening tabs,
    // moving between them, and its tools. The program uses none of them.
    browserKey: function(e) {
      if (e.code === 'F5' || e.code === 'F12') return true;
      if (!e.ctrlKey || e.altKey) return false;
      if (e.code === 'KeyR' || e.code === 'KeyW' || e.code === 'KeyT' || e.code === 'Tab' ||
          e.code === 'PageUp' || e.code === 'PageDown' || e.code === 'F5') {
        return true;
      }
      return e.shiftKey && ['KeyI', 'KeyJ', 'KeyC', 'KeyN', 'KeyQ'].indexOf(e.code) >= 0;
    },

    install: function() {
      Module['pixmora'] = PIXMORA;
      PIXMORA.syncing = Promise.resolve(true);
      PIXMORA.channel = new MessageChannel();
      PIXMORA.channel.port1.onmessage = function() {
        var due = PIXMORA.yields;
        PIXMORA.yields = [];
        due.forEach(function(f) { f(); });
      };
      Module['preRun'] = [].concat(Module['preRun'] || [], [PIXMORA.openFolder]);
    },

    // The picture folder: loaded from IndexedDB before the program starts,
    // with the shipped font copied in when it is missing. One tab at a time
    // holds it, as two copies of one folder would undo each other's saves.
    openFolder: function() {
      addRunDependency('pixmora-folder');
      var open = function() {
        FS.mkdir(PIXMORA.folder);
        IDBFS.syncfs = function(mount, populate, callback) {
          if (populate) return PIXMORA.load(callback);
          PIXMORA.storeFolder(callback);
        };
        FS.mount(IDBFS, {}, PIXMORA.folder);
        PIXMORA.load(function(err) {
          PIXMORA.loaded = !err;
          if (err) console.warn('PIXMORA: the picture folder could not be loaded', err);
          PIXMORA.unstash();
          var font = PIXMORA.folder + '/VUZAZU.FNT';
          if (!FS.analyzePath(font).exists) {
            FS.writeFile(font, FS.readFile('/shipped/VUZAZU.FNT'));
          }
          FS.chdir(PIXMORA.folder);
          PIXMORA.sync().then(function() {
            PIXMORA.opened = true;
            removeRunDependency('pixmora-folder');
          });
        });
      };
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().catch(function() {});
      }
      if (navigator.locks) {
        navigator.locks.request('pixmora-pictures', {ifAvailable: true}, function(lock) {
          if (!lock) {
            if (Module['onPixmoraBusy']) Module['onPixmoraBusy']();
            return;
          }
          open();
          return new Promise(function() {});
        });
      } else {
        open();
      }
    },

    // The folder's database, opened once and opened again after the
    // browser closed it (deleted, or wanted by a newer version); an open
    // that another tab blocks fails rather than waiting for ever.
    database: function(callback) {
      var name = PIXMORA.folder;
      if (IDBFS.dbs[name]) return callback(null, IDBFS.dbs[name]);
      var request;
      try {
        request = indexedDB.open(name, IDBFS.DB_VERSION);
      } catch (e) {
        return callback(e);
      }
      var answer = callback;
      var once = function(err, db) {
        var f = answer;
        answer = function() {};
        f(err, db);
      };
      request.onupgradeneeded = function() {
        var db = request.result;
        var files = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME) ?
            request.transaction.objectStore(IDBFS.DB_STORE_NAME) :
            db.createObjectStore(IDBFS.DB_STORE_NAME);
        if (!files.indexNames.contains('timestamp')) {
          files.createIndex('timestamp', 'timestamp', {unique: false});
        }
      };
      request.onblocked = function() {
        once(new DOMException('another page holds an older picture folder open', 'AbortError'));
      };
      request.onsuccess = function() {
        var db = request.result;
        var forget = function() {
          if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name];
          db.close();
        };
        db.onversionchange = forget;
        db.onclose = forget;
        IDBFS.dbs[name] = db;
        once(null, db);
      };
      request.onerror = function(e) {
        e.preventDefault();
        once(request.error);
      };
    },

    // What the folder holds in memory: path -> {timestamp, mode}.
    localEntries: function() {
      var entries = {};
      var folders = [PIXMORA.folder];
      while (folders.length > 0) {
        var folder = folders.pop();
        FS.readdir(folder).forEach(function(name) {
          if (name === '.' || name === '..') return;
          var path = folder + '/' + name;
          var stat = FS.stat(path);
          entries[path] = {timestamp: stat.mtime, mode: stat.mode};
          if (FS.isDir(stat.mode)) folders.push(path);
        });
      }
      return entries;
    },

    // What IndexedDB holds, as this tab last loaded or stored it: path ->
    // {timestamp, mode, contents}. A refused store of the program's or the
    // page's puts the folder back to this, once the folder was loaded; the
    // first store, of what the last visit left and the shipped font, and
    // any store after a load that failed keep the folder in memory as it
    // is, the program's only copy.
    stored: {},
    loaded: false,
    opened: false,

    // The folder from IndexedDB into memory.
    load: function(callback) {
      PIXMORA.database(function(err, db) {
        if (err) return callback(err);
        var entries = {};
        var transaction;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
          transaction.objectStore(IDBFS.DB_STORE_NAME).openCursor().onsuccess = function(e) {
            var cursor = e.target.result;
            if (!cursor) return;
            entries[cursor.primaryKey] = cursor.value;
            cursor.continue();
          };
        } catch (e) {
          return callback(e);
        }
        transaction.oncomplete = function() {
          try {
            Object.keys(entries).sort().forEach(function(path) {
              PIXMORA.putLocal(path, entries[path]);
            });
          } catch (e) {
            return callback(e);
          }
          PIXMORA.stored = entries;
          callback(null);
        };
        transaction.onabort = function() { callback(transaction.error); };
      });
    },

    putLocal: function(path, entry) {
      if (FS.isDir(entry.mode)) {
        if (!FS.analyzePath(path).exists) FS.mkdirTree(path, entry.mode);
      } else {
        FS.writeFile(path, entry.contents);
        FS.chmod(path, entry.mode);
      }
      FS.utime(path, entry.timestamp, entry.timestamp);
    },

    // Writes the folder to IndexedDB; the promise settles when it is there
    // (true) or the browser refused it (false, the folder put back).
    sync: function() {
      var result = PIXMORA.syncing.then(function() {
        return new Promise(function(resolve) {
          FS.syncfs(false, function(err) { resolve(!err); });
        });
      });
      PIXMORA.syncing = result;
      return result;
    },

    // Every write of the folder to IndexedDB, the one a file's fsync makes
    // included: what changed since the last store goes in one transaction,
    // all or nothing. When the browser refuses it (its quota, a database
    // deleted under the page, a blocked upgrade) the folder in memory is put
    // back as IndexedDB holds it and callback gets the error, so a file
    // never seems saved that is not. While the page goes away the store may
    // never end, so then what changed since the last store that did goes to
    // localStorage, which is written at once, the program is not kept
    // waiting, and the next visit moves it into the folder.
    storeFolder: function(callback) {
      if (PIXMORA.leaving) {
        PIXMORA.stash();
        PIXMORA.store(function() {});
        callback(null);
        return;
      }
      var started = Date.now();
      PIXMORA.store(function(err) {
        if (err) {
          console.warn('PIXMORA: the browser refused to store the picture folder:', String(err));
          if (PIXMORA.loaded && PIXMORA.opened) PIXMORA.restoreStored();
        } else {
          PIXMORA.storedUpTo = Math.max(PIXMORA.storedUpTo, started);
          PIXMORA.clearStash();
        }
        callback(err);
      });
    },

    store: function(callback) {
      var answer = callback;
      var finish = function(err) {
        var f = answer;
        answer = function() {};
        f(err);
      };
      PIXMORA.database(function(err, db) {
        if (err) return finish(err);
        var local = PIXMORA.localEntries();
        var written = {};
        var removed = [];
        var transaction = null;
        var abort = function(e) {
          try {
            transaction.abort();
          } catch (ignored) {
          }
          finish(e);
        };
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        } catch (e) {
          if (IDBFS.dbs[PIXMORA.folder] === db) delete IDBFS.dbs[PIXMORA.folder];
          return finish(e);
        }
        transaction.onerror = function(e) { e.preventDefault(); };
        transaction.onabort = function() {
          finish(transaction.error || new DOMException('the store was aborted', 'AbortError'));
        };
        transaction.oncomplete = function() {
          Object.keys(written).forEach(function(path) { PIXMORA.stored[path] = written[path]; });
          removed.forEach(function(path) { delete PIXMORA.stored[path]; });
          finish(null);
        };
        var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
        var remote = {};
        try {
          files.index('timestamp').openKeyCursor().onsuccess = function(e) {
            var cursor = e.target.result;
            if (cursor) {
              remote[cursor.primaryKey] = cursor.key;
              cursor.continue();
              return;
            }
            try {
              Object.keys(local).forEach(function(path) {
                var when = local[path].timestamp;
                if (remote[path] && remote[path].getTime() === when.getTime()) return;
                var entry = {timestamp: when, mode: local[path].mode};
                if (FS.isFile(entry.mode)) entry.contents = FS.readFile(path);
                files.put(entry, path);
                written[path] = entry;
              });
              Object.keys(remote).forEach(function(path) {
                if (local[path]) return;
                files.delete(path);
                removed.push(path);
              });
            } catch (e) {
              abort(e);
            }
          };
        } catch (e) {
          abort(e);
        }
      });
    },

    // The folder in memory as IndexedDB holds it: what was not stored goes,
    // what was replaced or removed comes back.
    restoreStored: function() {
      try {
        var local = PIXMORA.localEntries();
        Object.keys(local).sort().reverse().forEach(function(path) {
          if (PIXMORA.stored[path]) return;
          if (FS.isDir(local[path].mode)) {
            FS.rmdir(path);
          } else {
            FS.unlink(path);
          }
        });
        Object.keys(PIXMORA.stored).sort().forEach(function(path) {
          var entry = PIXMORA.stored[path];
          if (local[path] && local[path].timestamp.getTime() === entry.timestamp.getTime()) return;
          PIXMORA.putLocal(path, entry);
        });
      } catch (e) {
        console.warn('PIXMORA: the picture folder could not be put back as stored', e);
      }
    },

    stashPrefix: 'pixmora-unstored:',
    storedUpTo: 0,
    leaving: false,

    stash: function() {
      try {
        FS.readdir(PIXMORA.folder).forEach(function(name) {
          var path = PIXMORA.folder + '/' + name;
          var stat = FS.stat(path);
          if (!FS.isFile(stat.mode) || stat.mtime.getTime() < PIXMORA.storedUpTo) return;
          var bytes = FS.readFile(path);
          var text = '';
          for (var i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          }
          localStorage.setItem(PIXMORA.stashPrefix + name, btoa(text));
        });
      } catch (e) {
        console.warn('PIXMORA: the picture folder could not be kept for the next visit', e);
      }
    },

    clearStash: function() {
      try {
        Object.keys(localStorage).forEach(function(key) {
          if (key.indexOf(PIXMORA.stashPrefix) === 0) localStorage.removeItem(key);
        });
      } catch (e) {
      }
    },

    // What the last visit could not store: into the folder, over what
    // IndexedDB had of it.
    unstash: function() {
      try {
        Object.keys(localStorage).forEach(function(key) {
          if (key.indexOf(PIXMORA.stashPrefix) !== 0) return;
          var text = atob(localStorage.getItem(key));
          var bytes = new Uint8Array(text.length);
          for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
          FS.writeFile(PIXMORA.folder + '/' + key.slice(PIXMORA.stashPrefix.length), bytes);
        });
      } catch (e) {
        console.warn('PIXMORA: what the last visit kept could not be restored', e);
      }
    },

    attach: function() {
      var canvas = document.getElementById('screen');
      PIXMORA.canvas = canvas;
      PIXMORA.context = canvas.getContext('2d', {alpha: false});
      PIXMORA.fitCanvas();
      window.addEventListener('resize', function() {
        if (PIXMORA.fitCanvas()) PIXMORA.push([4, 0, 0, 0, 0], '');
      });
      if (navigator.keyboard && navigator.keyboard.getLayoutMap) {
        navigator.keyboard.getLayoutMap().then(function(map) { PIXMORA.layoutMap = map; },
                                               function() {});
      }
      // Keys are the program's only while its canvas has the focus.
      canvas.addEventListener('keydown', PIXMORA.onKey);
      // A Shift let go is told, so that what Shift changes ends with it.
      canvas.addEventListener('keyup', function(e) {
        if (e.code === 'ShiftLeft' || e.code === 'ShiftRight') PIXMORA.key(e.code, e.key, 0);
      });
      var pointer = function(e) { PIXMORA.onPointer(e); };
      canvas.addEventListener('pointerdown', function(e) {
        canvas.setPointerCapture(e.pointerId);
        canvas.focus({preventScroll: true});
        pointer(e);
      });
      canvas.addEventListener('pointermove', pointer);
      canvas.addEventListener('pointerup', pointer);
      canvas.addEventListener('pointercancel', pointer);
      canvas.addEventListener('pointerenter', function() { PIXMORA.pointerAt(true); });
      canvas.addEventListener('pointerleave', function() { PIXMORA.pointerAt(false); });
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      // The wheel zooms the picture: a notch is a line's or a page's worth
      // of scrolling, or a hundred pixels' of a touchpad's.
      canvas.addEventListener('wheel', function(e) {
        e.preventDefault();
        var per = e.deltaMode === 0 ? 100 : e.deltaMode === 1 ? 3 : 1;
        PIXMORA.wheel = (PIXMORA.wheel || 0) - e.deltaY / per;
        var notches = PIXMORA.wheel > 0 ? Math.floor(PIXMORA.wheel) : Math.ceil(PIXMORA.wheel);
        if (notches === 0) return;
        PIXMORA.wheel -= notches;
        var p = PIXMORA.canvasPoint(e);
        PIXMORA.push([7, p.x, p.y, notches, 0], '');
      }, {passive: false});
      window.addEventListener('blur', function() { PIXMORA.releaseButtons(); });
      // Hidden may be the last the page sees before it goes (a closed tab).
      document.addEventListener('visibilitychange', function() {
        PIXMORA.leaving = document.visibilityState === 'hidden';
        if (PIXMORA.leaving) PIXMORA.push([5, 0, 0, 0, 0], '');
      });
      window.addEventListener('pagehide', function() {
        PIXMORA.leaving = true;
        PIXMORA.push([6, 0, 0, 0, 0], '');
      });
    },

    // The canvas's pixels: the size the page's layout gives it, or its
    // size on the page in device pixels; the host scales crisply into them.
    // True when they changed.
    fitCanvas: function() {
      var canvas = PIXMORA.canvas;
      var size = Module['layoutCanvas'] ? Module['layoutCanvas']() : null;
      var ratio = window.devicePixelRatio || 1;
      var w = size ? size.width : Math.max(1, Math.round(canvas.clientWidth * ratio));
      var h = size ? size.height : Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width === w && canvas.height === h) return false;
      canvas.width = w;
      canvas.height = h;
      PIXMORA.image = null;
      return true;
    },

    // The page's layout changed the canvas outside a resize of the window.
    relayout: function() {
      if (PIXMORA.canvas && PIXMORA.fitCanvas()) PIXMORA.push([4, 0, 0, 0, 0], '');
    },

    // Queues an event and resumes the program at once when it waits or
    // has only let the browser run: the page may not get another turn
    // (a tab that closes).
    push: function(fields, code) {
      PIXMORA.events.push({fields: fields, code: code});
      if (PIXMORA.wake) {
        var wake = PIXMORA.wake;
        PIXMORA.wake = null;
        wake();
      } else if (PIXMORA.yields.length > 0) {
        PIXMORA.channel.port1.onmessage();
      }
    },

    // A key as the keyboard gives it: what it typed, what the layout puts
    // on its place, and the modifiers.
    key: function(code, key, flags) {
      var chars = Array.from(key);
      var typed = chars.length === 1 ? chars[0].codePointAt(0) : 0;
      var own = PIXMORA.layoutMap ? PIXMORA.layoutMap.get(code) : undefined;
      var layoutKey = own && Array.from(own).length === 1 ? own.codePointAt(0) : 0;
      PIXMORA.push([1, typed, layoutKey, flags, 0], code);
    },

    onKey: function(e) {
      if (PIXMORA.browserKey(e)) return;
      // Tab completes names in the program; Shift+Tab leaves for the page.
      if (e.code === 'Tab' && e.shiftKey && !e.ctrlKey && !e.altKey && Module['onPixmoraLeave']) {
        e.preventDefault();
        Module['onPixmoraLeave']();
        return;
      }
      e.preventDefault();
      var flags = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
                  (e.getModifierState('AltGraph') ? 8 : 0) |
                  (e.getModifierState('CapsLock') ? 16 : 0) | (e.key === 'Dead' ? 32 : 0) |
                  (e.repeat ? 64 : 0);
      PIXMORA.keyTime = e.timeStamp;
      if (Module['onPixmoraKey']) Module['onPixmoraKey']();
      PIXMORA.key(e.code, e.key, flags);
    },

    pointerAt: function(over) {
      PIXMORA.pointerOver = over;
      PIXMORA.showTitle();
    },

    showTitle: function() {
      document.title = PIXMORA.pointerOver ? PIXMORA.title :
          PIXMORA.title.replace(/ \u2014 \d+,\d+ #\d+$/, '');
    },

    canvasPoint: function(e) {
      var canvas = PIXMORA.canvas;
      var rect = canvas.getBoundingClientRect();
      return {x: Math.floor((e.clientX - rect.left) * canvas.width / rect.width),
              y: Math.floor((e.clientY - rect.top) * canvas.height / rect.height)};
    },

    // Pointer events carry every button held; the host gets each change.
    onPointer: function(e) {
      if (e.pointerType === 'touch') return PIXMORA.onTouch(e);
      var p = PIXMORA.canvasPoint(e);
      if (e.type === 'pointerdown' && Module['onPixmoraKey']) Module['onPixmoraKey']();
      PIXMORA.buttonsTo(e.buttons & 7, p.x, p.y);
    },

    buttonsTo: function(held, x, y) {
      PIXMORA.lastX = x;
      PIXMORA.lastY = y;
      var changed = held ^ PIXMORA.buttons;
      if (changed === 0) {
        PIXMORA.push([2, x, y, 0, 0], '');
        return;
      }
      [1, 2, 4].forEach(function(bit) {
        if (changed & bit) PIXMORA.push([3, x, y, bit, (held & bit) ? 1 : 0], '');
      });
      PIXMORA.buttons = held;
    },

    // Touch: a finger that moves draws with the left button from where it
    // went down, a tap is a left click, a finger held still for longPressMs
    // holds the right button (and may then draw with it), and a tap of two
    // fingers is a right click where the first one was.
    longPressMs: 500,
    touchSlop: 8,

    onTouch: function(e) {
      e.preventDefault();
      var p = PIXMORA.canvasPoint(e);
      var touches = PIXMORA.touches;
      var t = PIXMORA.touch;
      if (e.type === 'pointerdown') {
        if (Module['onPixmoraKey']) Module['onPixmoraKey']();
        touches[e.pointerId] = true;
        if (!t) {
          t = PIXMORA.touch = {id: e.pointerId, state: 'pending', start: p,
                               startX: e.clientX, startY: e.clientY, timer: 0};
          t.timer = setTimeout(function() {
            if (PIXMORA.touch !== t || t.state !== 'pending') return;
            t.state = 'right';
            PIXMORA.buttonsTo(0, t.start.x, t.start.y);
            PIXMORA.buttonsTo(2, t.start.x, t.start.y);
          }, PIXMORA.longPressMs);
        } else if (t.state === 'pending') {
          t.state = 'two';
          clearTimeout(t.timer);
        }
        return;
      }
      if (!t) return;
      var ended = e.type === 'pointerup' || e.type === 'pointercancel';
      if (ended) delete touches[e.pointerId];
      if (e.pointerId !== t.id) {
        if (ended && t.state === 'two' && Object.keys(touches).length === 0) PIXMORA.endTouch(t);
        return;
      }
      if (e.type === 'pointermove') {
        var moved = Math.abs(e.clientX - t.startX) + Math.abs(e.clientY - t.startY);
        if (t.state === 'pending' && moved > PIXMORA.touchSlop) {
          clearTimeout(t.timer);
          t.state = 'left';
          PIXMORA.buttonsTo(0, t.start.x, t.start.y);
          PIXMORA.buttonsTo(1, t.start.x, t.start.y);
        }
        if (t.state === 'left' || t.state === 'right') PIXMORA.buttonsTo(PIXMORA.buttons, p.x, p.y);
        return;
      }
      if (!ended) return;
      t.last = p;
      if (t.state !== 'two' || Object.keys(touches).length === 0) PIXMORA.endTouch(t);
    },

    endTouch: function(t) {
      clearTimeout(t.timer);
      PIXMORA.touch = null;
      var at = t.last || t.start;
      if (t.state === 'pending') {
        PIXMORA.buttonsTo(0, t.start.x, t.start.y);
        PIXMORA.buttonsTo(1, t.start.x, t.start.y);
        PIXMORA.buttonsTo(0, t.start.x, t.start.y);
      } else if (t.state === 'two') {
        PIXMORA.buttonsTo(0, t.start.x, t.start.y);
        PIXMORA.buttonsTo(2, t.start.x, t.start.y);
        PIXMORA.buttonsTo(0, t.start.x, t.start.y);
      } else {
        PIXMORA.buttonsTo(0, at.x, at.y);
      }
      PIXMORA.pointerAt(false);
    },

    releaseButtons: function() {
      if (PIXMORA.touch) {
        clearTimeout(PIXMORA.touch.timer);
        PIXMORA.touch = null;
        PIXMORA.touches = {};
      }
      [1, 2, 4].forEach(function(bit) {
        if (PIXMORA.buttons & bit) PIXMORA.push([3, PIXMORA.lastX, PIXMORA.lastY, bit, 0], '');
      });
      PIXMORA.buttons = 0;
    },

    // Suspends the program: until an event or ms pass (a negative ms: until
    // an event), or with 0 only for what the browser has waiting (a
    // message, not a clamped timer).
    sleep: function(ms, wakeUp) {
      if (ms === 0 || PIXMORA.events.length > 0) {
        PIXMORA.yields.push(wakeUp);
        PIXMORA.channel.port2.postMessage(0);
        return;
      }
      var timer = 0;
      var done = function() {
        if (PIXMORA.wake === done) PIXMORA.wake = null;
        clearTimeout(timer);
        wakeUp();
      };
      PIXMORA.wake = done;
      if (ms > 0) timer = setTimeout(done, ms);
    },

    put: function(ptr, width, height, x, y, w, h) {
      if (!PIXMORA.image || PIXMORA.image.ptr !== ptr || PIXMORA.image.buffer !== HEAPU8.buffer ||
          PIXMORA.image.data.width !== width || PIXMORA.image.data.height !== height) {
        var bytes = new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4);
        PIXMORA.image = {ptr: ptr, buffer: HEAPU8.buffer, data: new ImageData(bytes, width, height)};
      }
      PIXMORA.context.putImageData(PIXMORA.image.data, 0, 0, x, y, w, h);
      PIXMORA.puts++;
      PIXMORA.lastPutMs = performance.now();
      if (PIXMORA.firstFrameMs === null) PIXMORA.firstFrameMs = PIXMORA.lastPutMs;
    },
  },

  pixmora_web_wait__deps: ['$PIXMORA'],
  pixmora_web_wait: function(timeout_ms) {
    return Asyncify.handleSleep(function(wakeUp) { PIXMORA.sleep(timeout_ms, wakeUp); });
  },

  pixmora_web_sync_files__deps: ['$PIXMORA'],
  pixmora_web_sync_files: function() {
    // A page that goes away does not wait for IndexedDB (see storeFolder).
    if (PIXMORA.leaving) {
      FS.syncfs(false, function() {});
      return 1;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      PIXMORA.sync().then(function(stored) { wakeUp(stored ? 1 : 0); });
    });
  },

  // A file's fsync stores nothing: the program has its files stored once
  // each is whole (pixmora_web_sync_files), and learns there whether the
  // browser refused. (Emscripten's own would store the folder at every
  // fsync, a half-written file's among them, and lose a refusal.)
  fd_sync: function(fd) {
    return 0;
  },

  // The page's converter (Module.pngPicture, page.js) loaded if need be
  // and run; its result copied into the program's memory.
  pixmora_web_png_picture: function(write, bytes, size, out, outSize, error, errorSize) {
    return Asyncify.handleSleep(function(wakeUp) {
      var fail = function(message) {
        stringToUTF8(message, error, errorSize);
        wakeUp(0);
      };
      if (!Module['pngPicture']) {
        fail('this page converts no PNGs');
        return;
      }
      Module['pngPicture'](write !== 0, HEAPU8.slice(bytes, bytes + size)).then(function(result) {
        var ptr = _malloc(Math.max(result.length, 1));
        HEAPU8.set(result, ptr);
        HEAP32[out >> 2] = ptr;
        HEAP32[outSize >> 2] = result.length;
        wakeUp(1);
      }, function(e) { fail(String(e && e.message ? e.message : e)); });
    });
  },

  pixmora_web_halt__deps: ['$PIXMORA'],
  pixmora_web_halt: function(status) {
    return Asyncify.handleSleep(function() {
      PIXMORA.halted = status;
      if (Module['onPixmoraEnded']) Module['onPixmoraEnded'](status);
    });
  },

  pixmora_web_take_event__deps: ['$PIXMORA'],
  pixmora_web_take_event: function(fields, code, code_size) {
    var event = PIXMORA.events.shift();
    if (!event) return 0;
    for (var i = 0; i < 4; i++) HEAP32[(fields >> 2) + i] = event.fields[i + 1];
    stringToUTF8(event.code, code, code_size);
    return event.fields[0];
  },

  pixmora_web_canvas_width__deps: ['$PIXMORA'],
  pixmora_web_canvas_width: function() {
    if (!PIXMORA.canvas) PIXMORA.attach();
    return PIXMORA.canvas.width;
  },

  pixmora_web_canvas_height__deps: ['$PIXMORA'],
  pixmora_web_canvas_height: function() {
    if (!PIXMORA.canvas) PIXMORA.attach();
    return PIXMORA.canvas.height;
  },

  pixmora_web_put__deps: ['$PIXMORA'],
  pixmora_web_put: function(ptr, width, height, x, y, w, h) {
    PIXMORA.put(ptr, width, height, x, y, w, h);
  },

  pixmora_web_refresh_hz: function() {
    return Module['refreshHz'] || 60;
  },

  // A short tone, as the console's bell.
  pixmora_web_bell__deps: ['$PIXMORA'],
  pixmora_web_bell: function() {
    try {
      var audio = PIXMORA.audio || (PIXMORA.audio = new AudioContext());
      var tone = audio.createOscillator();
      var gain = audio.createGain();
      tone.frequency.value = 800;
      gain.gain.value = 0.1;
      tone.connect(gain);
      gain.connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.15);
    } catch (e) {
    }
    PIXMORA.bells = (PIXMORA.bells || 0) + 1;
  },

  pixmora_web_set_title__deps: ['$PIXMORA'],
  pixmora_web_set_title: function(title) {
    PIXMORA.title = UTF8ToString(title);
    PIXMORA.showTitle();
  },

  pixmora_web_toggle_fullscreen: function() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function() {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function() {});
    }
  },

  pixmora_web_error_line__deps: ['$PIXMORA'],
  pixmora_web_error_line: function(line) {
    var text = UTF8ToString(line);
    PIXMORA.lastErrorLine = text;
    console.warn(text);
  },
});
