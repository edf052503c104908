// The page's side of platform/web/WebPage.h (an Emscripten JavaScript library).
mergeInto(LibraryManager.library, {
  $TW: {
    fs: { state: 0, flushing: false, again: false, failures: 0, done: 0, lastError: '' },
  },

  // SDL's audio calls dynCall, which this Emscripten version leaves out unless asked for.
  tw_viewport_width__deps: ['$TW', '$dynCall'],
  tw_viewport_width: function () {
    return Math.max(1, Math.floor(window.innerWidth));
  },
  tw_viewport_height: function () {
    return Math.max(1, Math.floor(window.innerHeight));
  },
  tw_has_touch: function () {
    return ('ontouchstart' in window || navigator.maxTouchPoints > 0) ? 1 : 0;
  },

  // The safe-area insets exist only as CSS (env(), with viewport-fit=cover): a probe element
  // that takes them as its padding is measured, once and again after each resize or rotation
  // (a style read every frame would cost a layout).
  $twSafeProbe__deps: ['$TW'],
  $twSafeProbe: function () {
    if (!TW.safe) {
      var probe = document.createElement('div');
      probe.id = 'tw-safe-area';
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
        'pointer-events:none;padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) ' +
        'env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
      document.body.appendChild(probe);
      TW.safe = { probe: probe, dirty: true, px: [0, 0, 0, 0] };
      var stale = function () {
        TW.safe.dirty = true;
      };
      window.addEventListener('resize', stale);
      window.addEventListener('orientationchange', stale);
    }
    return TW.safe;
  },
  tw_safe_insets__deps: ['$twSafeProbe'],
  tw_safe_insets: function (out) {
    var safe = twSafeProbe();
    if (safe.dirty) {
      safe.dirty = false;
      var cs = getComputedStyle(safe.probe);
      // Device pixels, as the canvas has them.
      var k = window.devicePixelRatio || 1;
      safe.px = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'].map(function (p) {
        var v = parseFloat(cs[p]);
        return isFinite(v) && v > 0 ? Math.round(v * k) : 0;
      });
    }
    for (var i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = safe.px[i];
  },
  tw_override_safe_insets__deps: ['$twSafeProbe'],
  tw_override_safe_insets: function (top, right, bottom, left) {
    var safe = twSafeProbe();
    safe.probe.style.padding = top + 'px ' + right + 'px ' + bottom + 'px ' + left + 'px';
    safe.dirty = true;
  },

  // IndexedDB behind a folder. The first sync fills the folder from the browser's database;
  // until it ends the game does not open its store.
  tw_mount_persistent__deps: ['$TW'],
  tw_mount_persistent: function (folderPtr) {
    var folder = UTF8ToString(folderPtr);
    try {
      FS.mkdir(folder);
    } catch (e) {}
    try {
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      TW.fs.state = -1;
      TW.fs.lastError = String(e);
      return;
    }
    FS.syncfs(true, function (err) {
      TW.fs.state = err ? -1 : 1;
      if (err) TW.fs.lastError = String(err);
    });
  },
  tw_persistent_state__deps: ['$TW'],
  tw_persistent_state: function () {
    return TW.fs.state;
  },

  // One copy to IndexedDB at a time; a request during a copy makes one more afterwards, so the
  // last committed save always reaches the database.
  tw_flush__deps: ['$TW'],
  tw_flush: function () {
    if (TW.fs.state !== 1) return;
    if (TW.fs.flushing) {
      TW.fs.again = true;
      return;
    }
    TW.fs.flushing = true;
    FS.syncfs(false, function done(err) {
      if (err) {
        TW.fs.failures++;
        TW.fs.lastError = String(err);
        console.error('Saving to the browser\'s storage failed: ' + err);
      } else {
        TW.fs.done++;
      }
      if (TW.fs.again) {
        TW.fs.again = false;
        FS.syncfs(false, done);
        return;
      }
      TW.fs.flushing = false;
    });
  },
  tw_flush_pending__deps: ['$TW'],
  tw_flush_pending: function () {
    return (TW.fs.flushing || TW.fs.again) ? 1 : 0;
  },
  tw_flush_failures__deps: ['$TW'],
  tw_flush_failures: function () {
    return TW.fs.failures;
  },
  tw_flushes_done__deps: ['$TW'],
  tw_flushes_done: function () {
    return TW.fs.done;
  },

  tw_request_persistent_storage: function () {
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) {
        Module.talvenorPersistentStorage = granted;
      }, function () {
        Module.talvenorPersistentStorage = false;
      });
    }
  },

  tw_watch_visibility: function () {
    var tell = function (hidden) {
      if (Module._tw_page_hidden) Module._tw_page_hidden(hidden ? 1 : 0);
    };
    document.addEventListener('visibilitychange', function () {
      tell(document.visibilityState === 'hidden');
    });
    // A page put away for good (tab closed, navigated away, bfcache) may get no other event.
    window.addEventListener('pagehide', function () {
      tell(true);
    });
    window.addEventListener('pageshow', function () {
      if (document.visibilityState !== 'hidden') tell(false);
    });
  },

  // Browsers start sound suspended until the player's first gesture. SDL's audio calls this
  // (newer Emscripten versions have it built in) with the context it made.
  $autoResumeAudioContext: function (ctx) {
    var events = ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'];
    var resume = function () {
      if (ctx.state === 'suspended') ctx.resume();
      if (ctx.state === 'running' || ctx.state === 'closed') {
        events.forEach(function (t) {
          document.removeEventListener(t, resume, true);
        });
      }
    };
    events.forEach(function (t) {
      document.addEventListener(t, resume, true);
    });
  },

  // The same for a context SDL made before the page watched for gestures.
  // Fingers on the canvas, measured against the canvas as it is now, handed to the game
  // (tw_touch). The page neither scrolls nor zooms under them.
  tw_watch_touch: function () {
    var canvas = Module['canvas'];
    var phases = { touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 2 };
    var handle = function (e) {
      e.preventDefault();
      var r = canvas.getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0) return;
      for (var i = 0; i < e.changedTouches.length; ++i) {
        var t = e.changedTouches[i];
        Module._tw_touch(phases[e.type], t.identifier, (t.clientX - r.left) / r.width,
                         (t.clientY - r.top) / r.height);
      }
    };
    Object.keys(phases).forEach(function (type) {
      canvas.addEventListener(type, handle, { passive: false });
    });
  },

  // Text entry: a phone shows its keyboard only for a focused text field, so a field the page
  // keeps out of sight is focused while one of the game's text fields is. What the player
  // commits (after the IME's composition, for Japanese) goes to the game as typed text
  // (tw_text); Backspace, Enter and Escape as keys (tw_key: 0, 1, 2). What the IME is composing
  // goes to the game too (tw_compose), which shows it in its own field after the text.
  tw_text_entry: function (active) {
    var field = document.getElementById('tw-text');
    if (!field) {
      field = document.createElement('input');
      field.id = 'tw-text';
      field.type = 'text';
      field.setAttribute('autocomplete', 'off');
      field.setAttribute('autocorrect', 'off');
      field.setAttribute('autocapitalize', 'off');
      field.setAttribute('spellcheck', 'false');
      field.setAttribute('enterkeyhint', 'done');
      field.style.cssText = 'position:fixed;left:0;right:0;bottom:0;width:100%;box-sizing:border-box;' +
        'font:16px sans-serif;padding:6px;border:0;outline:0;background:rgba(242,232,213,0.95);' +
        'color:#3a2a18;opacity:0;pointer-events:none;z-index:2';
      var composing = false;
      var send = function (text) {
        if (!text) return;
        var n = lengthBytesUTF8(text) + 1;
        var p = _malloc(n);
        stringToUTF8(text, p, n);
        Module._tw_text(p);
        _free(p);
      };
      var compose = function (text) {
        var n = lengthBytesUTF8(text) + 1;
        var p = _malloc(n);
        stringToUTF8(text, p, n);
        Module._tw_compose(p);
        _free(p);
      };
      field.addEventListener('compositionstart', function () {
        composing = true;
      });
      field.addEventListener('compositionupdate', function (e) {
        compose(e.data || '');
      });
      field.addEventListener('compositionend', function (e) {
        composing = false;
        // Given up (no text) or committed: either way nothing stays composed.
        compose('');
        send(e.data);
        field.value = '';
      });
      field.addEventListener('input', function (e) {
        if (composing || e.isComposing) return;
        send(field.value);
        field.value = '';
      });
      // SDL listens for keys on the window: what is typed here must not reach it twice.
      ['keypress', 'keyup'].forEach(function (t) {
        field.addEventListener(t, function (e) {
          e.stopPropagation();
        });
      });
      field.addEventListener('keydown', function (e) {
        e.stopPropagation();
        if (e.isComposing || composing) return;
        var key = { Backspace: 0, Enter: 1, Escape: 2 }[e.key];
        if (key !== undefined) {
          e.preventDefault();
          Module._tw_key(key);
        }
      });
      document.body.appendChild(field);
    }
    if (active && document.activeElement !== field) {
      field.value = '';
      field.focus({ preventScroll: true });
    } else if (!active && document.activeElement === field) {
      field.blur();
    }
  },

  tw_unlock_audio__deps: ['$autoResumeAudioContext'],
  tw_unlock_audio: function () {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext) autoResumeAudioContext(sdl.audioContext);
  },

  tw_show_notice: function (textPtr) {
    var notice = document.getElementById('loading');
    if (notice) notice.textContent = UTF8ToString(textPtr);
  },

  tw_first_frame: function () {
    var notice = document.getElementById('loading');
    if (notice) notice.remove();
    if (!Module.talvenorFirstFrameAt) Module.talvenorFirstFrameAt = performance.now();
  },
});
