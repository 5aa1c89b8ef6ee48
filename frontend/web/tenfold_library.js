// The page side of the web build: the data folder in IndexedDB, fetch, Web Audio and the page's
// events, called from C++ through these functions.

mergeInto(LibraryManager.library, {
  // Mounts the data folder and fills it from IndexedDB entry by entry, then starts the game. One
  // entry that cannot be used is left out (and named), never the whole folder; the game starts
  // only once every entry has been looked at. If the store cannot be read at all, nothing is
  // copied back to it during this visit, so what it holds is not replaced by a fresh start.
  tenfold_mount_data__deps: ['$FS', '$IDBFS', '$tenfoldSync', '$tenfoldLoadEntry', '$tenfoldAtlas',
                              '$tenfoldText'],
  tenfold_mount_data: function(dirPtr, app) {
    var dir = UTF8ToString(dirPtr);
    try { FS.mkdir(dir); } catch (e) {}
    FS.mount(IDBFS, {}, dir);
    var started = false;
    // The game starts once the saved folder is read and the page holds the sprite atlas
    // (index.html fetches and decodes it while this build loads) and the main face.
    var start = function() {
      if (started) return;
      started = true;
      var atlas = window.tenfoldAtlasLoading || Promise.reject(new Error('the page asked for none'));
      Promise.all([atlas, tenfoldText.mainFace]).then(function(loaded) {
        tenfoldAtlas.image = loaded[0].image;
        tenfoldAtlas.layout = loaded[0].layout;
        Module['_tenfold_start'](app);
      }, function(error) {
        console.error('tenfold: the sprite atlas did not load', error);
        if (Module['onAbort']) Module['onAbort']('the sprite atlas did not load');
      });
    };
    var refuse = function(what, err) {
      console.error('tenfold: cannot read the saved data folder (' + what + '); this visit ' +
                    'stores nothing', err);
      start();
    };
    IDBFS.getDB(dir, function(err, db) {
      if (err) return refuse('open', err);
      var entries = [];
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
      } catch (e) {
        return refuse('transaction', e);
      }
      var cursor = transaction.objectStore(IDBFS.DB_STORE_NAME).openCursor();
      cursor.onsuccess = function(event) {
        var at = event.target.result;
        if (!at) return;
        entries.push([at.key, at.value]);
        at.continue();
      };
      transaction.onerror = function(event) {
        event.preventDefault();
        refuse('read', transaction.error);
      };
      transaction.oncomplete = function() {
        // Folders before the files in them, as the paths sort.
        entries.sort(function(a, b) { return String(a[0]) < String(b[0]) ? -1 : 1; });
        entries.forEach(function(entry) { tenfoldLoadEntry(dir, entry[0], entry[1]); });
        tenfoldSync.loaded = true;
        start();
      };
    });
  },

  // One stored entry into the page's file system. A file whose contents are not bytes keeps what
  // can be told of them (text), so the game judges it as it would a damaged file; an entry with
  // no contents or of a kind the folder never holds is left out. A file's folder is made when
  // its own entry is missing.
  $tenfoldLoadEntry__deps: ['$FS'],
  $tenfoldLoadEntry: function(dir, path, entry) {
    var skip = function(why) {
      console.error('tenfold: the stored entry ' + String(path) + ' ' + why + '; left out');
    };
    if (typeof path !== 'string' || path.indexOf(dir + '/') !== 0 || path.indexOf('/../') >= 0)
      return skip('is not in the data folder');
    if (!entry || typeof entry !== 'object' || typeof entry.mode !== 'number')
      return skip('is not a file or a folder');
    var time = entry.timestamp instanceof Date ? entry.timestamp.getTime() : Date.now();
    try {
      if (FS.isDir(entry.mode)) {
        FS.mkdirTree(path);
      } else if (FS.isFile(entry.mode)) {
        var contents = entry.contents;
        if (contents === undefined || contents === null) return skip('has no contents');
        var bytes;
        if (contents instanceof ArrayBuffer) bytes = new Uint8Array(contents);
        else if (ArrayBuffer.isView(contents))
          bytes = new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
        else bytes = new TextEncoder().encode(String(contents));
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes);
      } else {
        return skip('is of a kind the data folder does not hold');
      }
      FS.utime(path, time, time);
    } catch (e) {
      skip('cannot be written (' + e + ')');
    }
  },

  // One copy to IndexedDB at a time; a request during a copy runs one more after it. Nothing is
  // copied before the folder was read whole: a copy replaces what is stored.
  $tenfoldSync: {busy: false, again: false, loaded: false, refused: false},
  tenfold_sync_data__deps: ['$FS', '$tenfoldSync'],
  tenfold_sync_data: function() {
    var s = tenfoldSync;
    if (!s.loaded) {
      if (!s.refused) console.error('tenfold: the saved data folder was not read; not storing');
      s.refused = true;
      return;
    }
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    s.again = false;
    FS.syncfs(false, function(err) {
      if (err) console.error('tenfold: cannot store the data folder', err);
      s.busy = false;
      Module['tenfoldSyncs'] = (Module['tenfoldSyncs'] || 0) + 1;
      if (s.again) _tenfold_sync_data();
    });
  },

  // One request; a body goes as JSON, a user as basic authentication (never logged). The answer
  // goes back with its status whatever it is; a body over maxBytes is not read past the limit.
  tenfold_http_fetch__deps: ['malloc', 'free'],
  tenfold_http_fetch: function(id, methodPtr, urlPtr, bodyPtr, bodySize, userPtr, passwordPtr,
                               bearerPtr, maxBytes, timeoutMs) {
    var method = UTF8ToString(methodPtr);
    var url = UTF8ToString(urlPtr);
    var user = UTF8ToString(userPtr);
    var password = UTF8ToString(passwordPtr);
    var bearer = UTF8ToString(bearerPtr);
    var body = bodySize ? HEAPU8.slice(bodyPtr, bodyPtr + bodySize) : null;
    var answered = false;
    var answer = function(ok, status, overflow, bytes) {
      if (answered) return;
      answered = true;
      var size = bytes ? bytes.length : 0;
      var ptr = size ? _malloc(size) : 0;
      if (size) HEAPU8.set(bytes, ptr);
      Module['_tenfold_http_done'](id, ok, status, overflow, ptr, size);
      if (ptr) _free(ptr);
    };
    if (!/^https?:\/\//i.test(url)) {
      setTimeout(function() { answer(0, 0, 0, null); }, 0);
      return;
    }
    var headers = {};
    if (body) headers['Content-Type'] = 'application/json';
    if (user) {
      // btoa takes bytes as characters: the UTF-8 of "user:password".
      var pair = new TextEncoder().encode(user + ':' + password);
      headers['Authorization'] = 'Basic ' + btoa(String.fromCharCode.apply(null, pair));
    }
    if (bearer) headers['Authorization'] = 'Bearer ' + bearer;
    var controller = new AbortController();
    var timer = setTimeout(function() { controller.abort(); }, timeoutMs);
    var done = function(ok, status, overflow, bytes) {
      clearTimeout(timer);
      answer(ok, status, overflow, bytes);
    };
    fetch(url, {method: method, headers: headers, body: body, signal: controller.signal,
                credentials: 'omit', redirect: 'follow', cache: 'no-store'})
      .then(function(response) {
        var reader = response.body.getReader();
        var chunks = [], total = 0;
        var pump = function() {
          return reader.read().then(function(part) {
            if (part.done) {
              var all = new Uint8Array(total), at = 0;
              chunks.forEach(function(c) { all.set(c, at); at += c.length; });
              done(1, response.status, 0, all);
              return;
            }
            total += part.value.length;
            if (total > maxBytes) {  // no more is read than the limit allows
              done(1, response.status, 1, null);
              controller.abort();
              return;
            }
            chunks.push(part.value);
            return pump();
          });
        };
        return pump();
      })
      .catch(function() { done(0, 0, 0, null); });
  },

  // Web Audio: one processing node plays the game's own mix (its mixer and limiter, in the
  // module), pulled a block at a time at the context's rate.
  $tenfoldAudio: {context: null, node: null},
  tenfold_audio_open__deps: ['$tenfoldAudio'],
  tenfold_audio_open: function(audio, preferredRate) {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    var a = tenfoldAudio;
    try {
      a.context = new Ctx({sampleRate: preferredRate});
    } catch (e) {
      a.context = new Ctx();  // the mixer resamples to whatever rate this one runs at
    }
    if (!a.context.createScriptProcessor) return 0;
    a.node = a.context.createScriptProcessor(2048, 0, 1);
    a.node.onaudioprocess = function(e) {
      var out = e.outputBuffer.getChannelData(0);
      var at = Module['_tenfold_audio_render'](audio, out.length) >> 2;
      out.set(HEAPF32.subarray(at, at + out.length));
    };
    a.node.connect(a.context.destination);
    // Browsers start audio only after the player touches the page.
    var resume = function() { if (a.context.state === 'suspended') a.context.resume(); };
    ['pointerdown', 'keydown', 'touchend'].forEach(function(type) {
      window.addEventListener(type, resume, {capture: true});
    });
    document.addEventListener('visibilitychange', function() {
      if (document.hidden) a.context.suspend(); else resume();
    });
    return a.context.sampleRate | 0;
  },
  tenfold_audio_close__deps: ['$tenfoldAudio'],
  tenfold_audio_close: function() {
    var a = tenfoldAudio;
    if (a.node) { a.node.onaudioprocess = null; a.node.disconnect(); a.node = null; }
    if (a.context) { a.context.close(); a.context = null; }
  },

  // Pointer, keys, the back button and the page's visibility, forwarded to the game.
  tenfold_install_page_events: function(canvasIdPtr) {
    var canvas = document.getElementById(UTF8ToString(canvasIdPtr));
    document.body.classList.add('running');  // the loading note goes
    var kinds = {pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 2};
    var down = {};
    var forward = function(e) {
      var kind = kinds[e.type];
      if (kind === 1 && !down[e.pointerId]) return;
      if (kind === 0) {
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        down[e.pointerId] = true;
        canvas.setPointerCapture(e.pointerId);
      }
      if (kind === 2) {
        if (!down[e.pointerId]) return;
        delete down[e.pointerId];
      }
      var r = canvas.getBoundingClientRect();
      Module['_tenfold_pointer'](kind, e.pointerId, e.clientX - r.left, e.clientY - r.top);
      e.preventDefault();
    };
    Object.keys(kinds).forEach(function(type) { canvas.addEventListener(type, forward); });
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    // Typed text for a name field. A hidden input brings up a phone's keyboard; while it has the
    // focus its own input events carry the text (phones send no usable key events), otherwise
    // the window's keys do.
    var field = document.createElement('input');
    field.setAttribute('aria-label', 'Name');
    field.autocomplete = 'off';
    field.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0';
    document.body.appendChild(field);
    var typing = function() { return document.activeElement === field; };
    var sendText = function(text) {
      var bytes = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(bytes);
      stringToUTF8(text, ptr, bytes);
      var taken = Module['_tenfold_key_text'](ptr);
      _free(ptr);
      return taken;
    };
    // Whatever lands in the input is handed over and taken out again; a word still being composed
    // (a phone's predictions) is handed over when it is done.
    var flush = function() {
      if (field.value) sendText(field.value);
      field.value = '';
    };
    field.addEventListener('beforeinput', function(e) {
      if (e.inputType === 'deleteContentBackward' && !field.value) {
        Module['_tenfold_key_backspace']();
        e.preventDefault();
      }
    });
    field.addEventListener('input', function(e) { if (!e.isComposing) flush(); });
    field.addEventListener('compositionend', flush);
    // A tap while a name field is open gives the hidden input the focus inside the tap itself,
    // which is when a phone agrees to show its keyboard.
    canvas.addEventListener('pointerup', function() {
      if (Module['_tenfold_text_input_active']()) field.focus({preventScroll: true});
    });
    Module['tenfoldTextInput'] = function(active) {
      if (active && !typing()) field.focus({preventScroll: true});
      if (!active && typing()) field.blur();
    };
    window.addEventListener('keydown', function(e) {
      if (e.repeat) return;
      if (e.key === 'Escape') { Module['_tenfold_back'](); e.preventDefault(); return; }
      if (typing()) return;
      if (e.key === 'Backspace') { if (Module['_tenfold_key_backspace']()) e.preventDefault(); return; }
      if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey && sendText(e.key))
        e.preventDefault();
    });
    // The browser's back button is the game's back key: above its own entry the page keeps one
    // more, so Back comes back to this document as a popstate. Browsers skip entries added
    // without a touch or a key, so the extra entry is added at the player's next one. Each state
    // counts the game's entries at and below it: how far quitting goes back.
    var below = history.state && history.state.tenfold ? history.state.entries : 0;
    history.replaceState({tenfold: true, entries: Math.max(below, 1)}, '');
    var armed = true;
    var pushEntry = function(e) {
      if (!armed || !e.isTrusted) return;
      armed = false;
      history.pushState({tenfold: true, entries: history.state.entries + 1}, '');
    };
    ['pointerdown', 'keydown'].forEach(function(type) {
      window.addEventListener(type, pushEntry, {capture: true});
    });
    window.addEventListener('popstate', function(e) {
      if (!(e.state && e.state.tenfold)) return;
      Module['_tenfold_back']();
      armed = true;
    });
    var background = function(hidden) { Module['_tenfold_visibility'](hidden ? 1 : 0); };
    document.addEventListener('visibilitychange', function() { background(document.hidden); });
    window.addEventListener('pagehide', function() { background(true); });
    window.addEventListener('pageshow', function(e) { if (e.persisted) background(false); });
  },
  tenfold_install_page_events__deps: ['malloc', 'free'],

  // The game asked to end: leave the page the way the player came, past the game's entries.
  // The copy of the last save to IndexedDB finishes first (at most 5 s): leaving mid-copy would
  // lose it.
  tenfold_leave_page__deps: ['$tenfoldSync'],
  tenfold_leave_page: function() {
    var deadline = Date.now() + 5000;
    var leave = function() {
      if (tenfoldSync.busy && Date.now() < deadline) { setTimeout(leave, 10); return; }
      history.go(-(history.state && history.state.tenfold ? history.state.entries : 1));
    };
    leave();
  },

  // The sprite atlas painted at build time: its decoded image and where each sprite sits.
  $tenfoldAtlas: {image: null, layout: ''},

  tenfold_atlas_layout__deps: ['malloc', '$tenfoldAtlas'],
  tenfold_atlas_layout: function() {
    var bytes = lengthBytesUTF8(tenfoldAtlas.layout) + 1;
    var ptr = _malloc(bytes);
    stringToUTF8(tenfoldAtlas.layout, ptr, bytes);
    return ptr;
  },

  // Fills the bound texture with the atlas image, texel for texel as it was painted; the image
  // goes once the texture holds it. 0 when there is none.
  tenfold_atlas_to_texture__deps: ['$tenfoldAtlas'],
  tenfold_atlas_to_texture: function() {
    var image = tenfoldAtlas.image;
    if (!image) return 0;
    var gl = GLctx;
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, image);
    if (image.close) image.close();
    tenfoldAtlas.image = null;
    return 1;
  },

  tenfold_page_parameter__deps: ['malloc'],
  tenfold_page_parameter: function(namePtr) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(namePtr));
    if (value === null) return 0;
    var bytes = lengthBytesUTF8(value) + 1;
    var ptr = _malloc(bytes);
    stringToUTF8(value, ptr, bytes);
    return ptr;
  },

  tenfold_set_text_input: function(active) {
    if (Module['tenfoldTextInput']) Module['tenfoldTextInput'](!!active);
  },

  // Canvas text for the shared text layout: the faces as FontFace objects named by their place
  // in the fallback order, one 2D context that measures and draws a run at a time. The game
  // starts once the main face is there; a fallback face arriving later redraws the texts.
  $tenfoldText: {
    list: [], loaded: 0, mainFace: Promise.resolve(), canvas: null, context: null, font: '',
    rtl: false,
    family: function(face) { return 'tenfold-face-' + face; },
    // A context set to a run's face, weight, size and direction. The font is set only when it
    // changes: each setting is parsed anew, a good part of a slow phone's first texts.
    use: function(face, bold, size, rtl) {
      var t = tenfoldText;
      if (!t.context) {
        t.canvas = document.createElement('canvas');
        t.context = t.canvas.getContext('2d', {willReadFrequently: true});
        t.fresh();
      }
      var font = (bold ? 'bold ' : '') + size + 'px "' + t.family(face) + '"';
      if (font !== t.font) t.context.font = t.font = font;
      if (rtl !== t.rtl) t.context.direction = (t.rtl = rtl) ? 'rtl' : 'ltr';
      return t.context;
    },
    // After the context is made or its canvas resized (which resets its settings).
    fresh: function() {
      var t = tenfoldText;
      t.font = '';
      t.rtl = false;
      t.context.direction = 'ltr';
      t.context.textAlign = 'left';
      t.context.textBaseline = 'alphabetic';
    },
    // Loads one face of the list (its regular and bold files); a fallback face arriving after the
    // game started redraws the texts.
    loadFace: function(index) {
      var t = tenfoldText;
      var face = t.list[index];
      var files = [[face.regular, 'normal']];
      if (face.bold) files.push([face.bold, 'bold']);
      return Promise.all(files.map(function(file) {
        var font = new FontFace(t.family(index), 'url(' + file[0] + ')', {weight: file[1]});
        document.fonts.add(font);
        return font.load();
      })).then(function() {
        ++t.loaded;
        if (index > 0 && Module['calledRun'] && Module['_tenfold_text_faces_changed'])
          Module['_tenfold_text_faces_changed']();
      }, function(error) {
        console.error('tenfold: cannot load the font ' + face.regular + ': ' + error);
      });
    },
  },

  // The main face now; the fallback faces (megabytes the first texts do not need, which the page
  // would take in while it builds the first frame) once tenfold_text_load_fallback_faces asks.
  tenfold_text_load_faces__deps: ['$tenfoldText'],
  tenfold_text_load_faces: function(jsonPtr) {
    var t = tenfoldText;
    if (!document.fonts || typeof FontFace === 'undefined') return;
    t.list = JSON.parse(UTF8ToString(jsonPtr));
    t.mainFace = t.list.length ? t.loadFace(0) : Promise.resolve();
  },

  tenfold_text_load_fallback_faces__deps: ['$tenfoldText'],
  tenfold_text_load_fallback_faces: function() {
    var t = tenfoldText;
    for (var index = 1; index < t.list.length; ++index) t.loadFace(index);
  },

  tenfold_text_faces_loaded__deps: ['$tenfoldText'],
  tenfold_text_faces_loaded: function() {
    return tenfoldText.loaded;
  },

  tenfold_text_width__deps: ['$tenfoldText'],
  tenfold_text_width: function(face, bold, size, rtl, textPtr) {
    return tenfoldText.use(face, bold, size, rtl).measureText(UTF8ToString(textPtr)).width;
  },

  tenfold_text_metrics__deps: ['$tenfoldText'],
  tenfold_text_metrics: function(face, bold, size, out) {
    var m = tenfoldText.use(face, bold, size, false).measureText('');
    HEAPF64[out >> 3] = m.fontBoundingBoxAscent;
    HEAPF64[(out >> 3) + 1] = m.fontBoundingBoxDescent;
  },

  // Draws a run white, the pen at (pad, baseline), and copies the drawing's height rows (RGBA,
  // as wide as the run and pad each side) to scratch; the module merges their coverage, quicker
  // than a loop here. With an outline, the stroke that wide around the glyphs. The drawing's
  // width; its negative, with nothing drawn, when scratchBytes cannot hold it.
  tenfold_text_paint__deps: ['$tenfoldText'],
  tenfold_text_paint: function(face, bold, size, rtl, outline, textPtr, pad, baseline, height,
                               scratch, scratchBytes) {
    var t = tenfoldText;
    var text = UTF8ToString(textPtr);
    var c = t.use(face, bold, size, rtl);
    var w = Math.ceil(c.measureText(text).width) + 2 * pad;
    if (w * height * 4 > scratchBytes) return -w;
    if (t.canvas.width < w || t.canvas.height < height) {
      t.canvas.width = Math.max(t.canvas.width, w);
      t.canvas.height = Math.max(t.canvas.height, height);
      t.fresh();  // a resized canvas forgets its settings
      c = t.use(face, bold, size, rtl);
    }
    c.clearRect(0, 0, w, height);
    if (outline > 0) {
      c.strokeStyle = '#fff';
      c.lineWidth = 2 * outline;
      c.lineJoin = 'round';
      c.strokeText(text, pad, baseline);
    } else {
      c.fillStyle = '#fff';
      c.fillText(text, pad, baseline);
    }
    HEAPU8.set(c.getImageData(0, 0, w, height).data, scratch);
    return w;
  },
});
