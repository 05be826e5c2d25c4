// The page's side of the web host (web_host.cpp): the canvas, the page's
// keyboard and pointer events as a queue the host drains, the waits that
// suspend the program, and the picture folder in IndexedDB.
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

    // Keys a page cannot take or that belong to the browser's tools.
    browserKey: function(e) {
      if (e.code === 'F5' || e.code === 'F12') return true;
      if (e.ctrlKey && e.code === 'KeyR') return true;
      return e.ctrlKey && e.shiftKey && (e.code === 'KeyI' || e.code === 'KeyJ' || e.code === 'KeyC');
    },

    install: function() {
      Module['pixmora'] = PIXMORA;
      PIXMORA.syncing = Promise.resolve();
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
        var raw = IDBFS.syncfs;
        IDBFS.syncfs = function(mount, populate, callback) {
          if (populate) return raw(mount, populate, callback);
          PIXMORA.storeFolder(raw, mount, callback);
        };
        FS.mount(IDBFS, {}, PIXMORA.folder);
        FS.syncfs(true, function(err) {
          if (err) console.warn('PIXMORA: the picture folder could not be loaded', err);
          PIXMORA.unstash();
          var font = PIXMORA.folder + '/VUZAZU.FNT';
          if (!FS.analyzePath(font).exists) {
            FS.writeFile(font, FS.readFile('/shipped/VUZAZU.FNT'));
          }
          FS.chdir(PIXMORA.folder);
          PIXMORA.sync().then(function() { removeRunDependency('pixmora-folder'); });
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

    // Writes the folder to IndexedDB; the promise settles when it is there.
    sync: function() {
      PIXMORA.syncing = PIXMORA.syncing.then(function() {
        return new Promise(function(resolve) {
          FS.syncfs(false, function(err) {
            if (err) console.warn('PIXMORA: the picture folder could not be stored', err);
            resolve();
          });
        });
      });
      return PIXMORA.syncing;
    },

    // Every write of the folder to IndexedDB, the one a file's fsync makes
    // included. While the page goes away it may never end, so then what
    // changed since the last write that did goes to localStorage, which is
    // written at once, the program is not kept waiting, and the next visit
    // moves it into the folder.
    storeFolder: function(raw, mount, callback) {
      if (PIXMORA.leaving) {
        PIXMORA.stash();
        raw(mount, false, function() {});
        callback(null);
        return;
      }
      var started = Date.now();
      raw(mount, false, function(err) {
        if (!err) {
          PIXMORA.storedUpTo = Math.max(PIXMORA.storedUpTo, started);
          PIXMORA.clearStash();
        }
        callback(err);
      });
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
        PIXMORA.fitCanvas();
        PIXMORA.push([4, 0, 0, 0, 0], '');
      });
      if (navigator.keyboard && navigator.keyboard.getLayoutMap) {
        navigator.keyboard.getLayoutMap().then(function(map) { PIXMORA.layoutMap = map; },
                                               function() {});
      }
      window.addEventListener('keydown', PIXMORA.onKey, true);
      var pointer = function(e) { PIXMORA.onPointer(e); };
      canvas.addEventListener('pointerdown', function(e) {
        canvas.setPointerCapture(e.pointerId);
        pointer(e);
      });
      canvas.addEventListener('pointermove', pointer);
      canvas.addEventListener('pointerup', pointer);
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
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

    // The canvas has the page's pixels, so the host scales crisply itself.
    fitCanvas: function() {
      var canvas = PIXMORA.canvas;
      var ratio = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(canvas.clientWidth * ratio));
      var h = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
        PIXMORA.image = null;
      }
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

    onKey: function(e) {
      if (e.target && e.target.tagName === 'INPUT') return;
      if (PIXMORA.browserKey(e)) return;
      e.preventDefault();
      var chars = Array.from(e.key);
      var key = chars.length === 1 ? chars[0].codePointAt(0) : 0;
      var own = PIXMORA.layoutMap ? PIXMORA.layoutMap.get(e.code) : undefined;
      var layoutKey = own && Array.from(own).length === 1 ? own.codePointAt(0) : 0;
      var flags = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
                  (e.getModifierState('AltGraph') ? 8 : 0) |
                  (e.getModifierState('CapsLock') ? 16 : 0) | (e.key === 'Dead' ? 32 : 0) |
                  (e.repeat ? 64 : 0);
      PIXMORA.keyTime = e.timeStamp;
      PIXMORA.push([1, key, layoutKey, flags, 0], e.code);
    },

    // Pointer events carry every button held; the host gets each change.
    onPointer: function(e) {
      var canvas = PIXMORA.canvas;
      var rect = canvas.getBoundingClientRect();
      var x = Math.floor((e.clientX - rect.left) * canvas.width / rect.width);
      var y = Math.floor((e.clientY - rect.top) * canvas.height / rect.height);
      PIXMORA.lastX = x;
      PIXMORA.lastY = y;
      var held = e.buttons & 7;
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

    releaseButtons: function() {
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
      return;
    }
    return Asyncify.handleSleep(function(wakeUp) { PIXMORA.sync().then(function() { wakeUp(); }); });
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

  pixmora_web_set_title: function(title) {
    document.title = UTF8ToString(title);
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
