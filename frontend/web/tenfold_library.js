// The page side of the web build: the data folder in IndexedDB, fetch, Web Audio and the page's
// events, called from C++ through these functions.

mergeInto(LibraryManager.library, {
  // Mounts the data folder and fills it from IndexedDB, then starts the game.
  tenfold_mount_data__deps: ['$FS', '$IDBFS'],
  tenfold_mount_data: function(dirPtr) {
    var dir = UTF8ToString(dirPtr);
    try { FS.mkdir(dir); } catch (e) {}
    FS.mount(IDBFS, {}, dir);
    var started = false;
    var start = function() {
      if (started) return;
      started = true;
      Module['_tenfold_start']();
    };
    FS.syncfs(true, function(err) {
      if (err) console.error('tenfold: cannot read the saved data folder', err);
      start();
    });
  },

  // One copy to IndexedDB at a time; a request during a copy runs one more after it.
  $tenfoldSync: {busy: false, again: false},
  tenfold_sync_data__deps: ['$FS', '$tenfoldSync'],
  tenfold_sync_data: function() {
    var s = tenfoldSync;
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

  tenfold_http_fetch__deps: ['malloc', 'free'],
  tenfold_http_fetch: function(id, urlPtr, maxBytes, timeoutMs) {
    var url = UTF8ToString(urlPtr);
    var answered = false;
    var answer = function(ok, overflow, bytes) {
      if (answered) return;
      answered = true;
      var size = bytes ? bytes.length : 0;
      var ptr = size ? _malloc(size) : 0;
      if (size) HEAPU8.set(bytes, ptr);
      Module['_tenfold_http_done'](id, ok, overflow, ptr, size);
      if (ptr) _free(ptr);
    };
    if (!/^https?:\/\//i.test(url)) {
      setTimeout(function() { answer(0, 0, null); }, 0);
      return;
    }
    var controller = new AbortController();
    var timer = setTimeout(function() { controller.abort(); }, timeoutMs);
    var done = function(ok, overflow, bytes) { clearTimeout(timer); answer(ok, overflow, bytes); };
    fetch(url, {signal: controller.signal, credentials: 'omit', redirect: 'follow'})
      .then(function(response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        var reader = response.body.getReader();
        var chunks = [], total = 0;
        var pump = function() {
          return reader.read().then(function(part) {
            if (part.done) {
              var all = new Uint8Array(total), at = 0;
              chunks.forEach(function(c) { all.set(c, at); at += c.length; });
              done(1, 0, all);
              return;
            }
            total += part.value.length;
            if (total > maxBytes) {  // no more is read than the limit allows
              done(1, 1, null);
              controller.abort();
              return;
            }
            chunks.push(part.value);
            return pump();
          });
        };
        return pump();
      })
      .catch(function() { done(0, 0, null); });
  },

  // Web Audio: one buffer per clip, one source and gain per playing player.
  $tenfoldAudio: {context: null, buffers: {}, voices: {}},
  tenfold_audio_open__deps: ['$tenfoldAudio'],
  tenfold_audio_open: function() {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    var a = tenfoldAudio;
    a.context = new Ctx();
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
  tenfold_audio_add_clip__deps: ['$tenfoldAudio'],
  tenfold_audio_add_clip: function(namePtr, samplesPtr, count, rate) {
    var a = tenfoldAudio;
    if (!a.context || count <= 0) return;
    var buffer = a.context.createBuffer(1, count, rate);
    buffer.copyToChannel(HEAPF32.subarray(samplesPtr >> 2, (samplesPtr >> 2) + count), 0);
    a.buffers[UTF8ToString(namePtr)] = buffer;
  },
  tenfold_audio_play__deps: ['$tenfoldAudio', 'tenfold_audio_stop'],
  tenfold_audio_play: function(player, namePtr, volume, loop) {
    var a = tenfoldAudio;
    if (!a.context) return 0;
    var buffer = a.buffers[UTF8ToString(namePtr)];
    _tenfold_audio_stop(player);
    if (!buffer) return 0;
    var source = a.context.createBufferSource();
    var gain = a.context.createGain();
    source.buffer = buffer;
    source.loop = !!loop;
    gain.gain.value = volume;
    source.connect(gain).connect(a.context.destination);
    var voice = {source: source, gain: gain, ended: false};
    source.onended = function() { voice.ended = true; };
    a.voices[player] = voice;
    source.start();
    return 1;
  },
  tenfold_audio_stop__deps: ['$tenfoldAudio'],
  tenfold_audio_stop: function(player) {
    var voice = tenfoldAudio.voices[player];
    if (!voice) return;
    delete tenfoldAudio.voices[player];
    try { voice.source.stop(); } catch (e) {}
    voice.source.disconnect();
  },
  tenfold_audio_set_volume__deps: ['$tenfoldAudio'],
  tenfold_audio_set_volume: function(player, volume) {
    var voice = tenfoldAudio.voices[player];
    if (voice) voice.gain.gain.value = volume;
  },
  tenfold_audio_is_playing__deps: ['$tenfoldAudio'],
  tenfold_audio_is_playing: function(player) {
    var voice = tenfoldAudio.voices[player];
    return voice && !voice.ended ? 1 : 0;
  },

  // Pointer, keys, the back button and the page's visibility, forwarded to the game.
  tenfold_install_page_events: function(canvasIdPtr) {
    var canvas = document.getElementById(UTF8ToString(canvasIdPtr));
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
    window.addEventListener('keydown', function(e) {
      if (e.repeat) return;
      if (e.key === 'Escape') { Module['_tenfold_back'](); e.preventDefault(); return; }
      if (e.key === 'Backspace') { if (Module['_tenfold_key_backspace']()) e.preventDefault(); return; }
      if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) {
        var bytes = lengthBytesUTF8(e.key) + 1;
        var ptr = _malloc(bytes);
        stringToUTF8(e.key, ptr, bytes);
        if (Module['_tenfold_key_text'](ptr)) e.preventDefault();
        _free(ptr);
      }
    });
    // The browser's back button is the game's back key: an entry of our own takes the step back.
    history.pushState({tenfold: true}, '');
    window.addEventListener('popstate', function() {
      Module['_tenfold_back']();
      history.pushState({tenfold: true}, '');
    });
    var background = function(hidden) { Module['_tenfold_visibility'](hidden ? 1 : 0); };
    document.addEventListener('visibilitychange', function() { background(document.hidden); });
    window.addEventListener('pagehide', function() { background(true); });
    window.addEventListener('pageshow', function(e) { if (e.persisted) background(false); });
  },
  tenfold_install_page_events__deps: ['malloc', 'free'],

  // The game asked to end: leave the page the way the player came.
  tenfold_leave_page: function() { history.go(-2); },
});
