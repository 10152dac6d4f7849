// The page's side of the web host (an emscripten JS library): canvases for the top-level
// windows, the page's input turned into host events, waits that give the browser its turn, and
// the page's choices. Every number shared with web_host.cpp (event types and fields, pointer
// shapes, key codes) comes from $LumeqHost, which the build writes from the C++ side's tables.

mergeInto(LibraryManager.library, {
  $LumeqWeb__deps: ['$LumeqHost'],
  $LumeqWeb: {
    windows: {},      // host window id -> {frame, caption, title, canvas, context}
    events: [],       // host events not yet taken, each an array in $LumeqHost.field order
    wakeUp: null,     // ends the wait in progress, if any
    keyboard: 0,      // the window that takes the keys
    topmost: 0,       // the highest stacking order given so far

    desktop: function() {
      return document.getElementById('lumeq-desktop') || document.body;
    },

    push: function(type, window, fields) {
      var f = fields || {};
      var F = LumeqHost.field;
      if (type === LumeqHost.type.Resize) {
        // Only the latest size of a drag matters; the program need not lay out every step.
        LumeqWeb.events = LumeqWeb.events.filter(function(e) {
          return e[F.type] !== type || e[F.window] !== window;
        });
      }
      var e = new Array(LumeqHost.fieldCount).fill(0);
      e[F.type] = type;
      e[F.window] = window;
      e[F.x] = f.x | 0;
      e[F.y] = f.y | 0;
      e[F.button] = f.button | 0;
      e[F.clicks] = f.clicks || 1;
      e[F.wheel] = f.wheel | 0;
      e[F.key] = f.key | 0;
      e[F.character] = f.character | 0;
      e[F.width] = f.width | 0;
      e[F.height] = f.height | 0;
      LumeqWeb.events.push(e);
      if (LumeqWeb.wakeUp) {
        var wake = LumeqWeb.wakeUp;
        LumeqWeb.wakeUp = null;
        wake();
      }
    },

    // The window system's KEY_ codes (host.h's KeyDown) and the Latin-1 character a key types.
    keyCode: function(e) {
      if (Object.prototype.hasOwnProperty.call(LumeqHost.keys, e.key)) return LumeqHost.keys[e.key];
      var m = /^(Key|Digit)([A-Z0-9])$/.exec(e.code || '');
      if (m) return m[2].charCodeAt(0);
      return LumeqHost.keyOther;
    },
    character: function(e) {
      if (e.key === 'Enter') return 13;
      if (e.key === 'Backspace') return 8;
      if (e.ctrlKey || e.altKey || e.metaKey || e.key.length !== 1) return 0;
      var c = e.key.charCodeAt(0);
      return c <= 0xFF ? c : 0;
    },

    at: function(canvas, e) {
      var r = canvas.getBoundingClientRect();
      var sx = r.width > 0 ? canvas.width / r.width : 1, sy = r.height > 0 ? canvas.height / r.height : 1;
      return {x: Math.floor((e.clientX - r.left) * sx), y: Math.floor((e.clientY - r.top) * sy)};
    },

    listen: function(id, w) {
      var T = LumeqHost.type, canvas = w.canvas;
      canvas.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        canvas.setPointerCapture(e.pointerId);
        // The clicked window comes to the front, as the desktop raises it.
        w.frame.style.zIndex = ++LumeqWeb.topmost;
        canvas.focus({preventScroll: true});
        var p = LumeqWeb.at(canvas, e);
        // A third click starts a new pair, as the desktop counts them.
        var clicks = e.detail >= 2 && e.detail % 2 === 0 ? 2 : 1;
        LumeqWeb.push(T.MouseDown, id, {x: p.x, y: p.y, button: e.button + 1, clicks: clicks});
      });
      canvas.addEventListener('pointerup', function(e) {
        var p = LumeqWeb.at(canvas, e);
        LumeqWeb.push(T.MouseUp, id, {x: p.x, y: p.y, button: e.button + 1});
      });
      canvas.addEventListener('pointermove', function(e) {
        var p = LumeqWeb.at(canvas, e);
        LumeqWeb.push(T.MouseMove, id, {x: p.x, y: p.y});
      });
      canvas.addEventListener('wheel', function(e) {
        e.preventDefault();
        if (e.deltaY === 0) return;
        var p = LumeqWeb.at(canvas, e);
        LumeqWeb.push(T.MouseWheel, id, {x: p.x, y: p.y, wheel: e.deltaY < 0 ? 1 : -1});
      }, {passive: false});
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      canvas.addEventListener('keydown', function(e) {
        // Keys the browser would take for itself (scrolling, leaving the canvas) stay here.
        e.preventDefault();
        LumeqWeb.push(T.KeyDown, id, {key: LumeqWeb.keyCode(e), character: LumeqWeb.character(e)});
      });
      canvas.addEventListener('keyup', function(e) {
        e.preventDefault();
        LumeqWeb.push(T.KeyUp, id, {key: LumeqWeb.keyCode(e), character: LumeqWeb.character(e)});
      });
      canvas.addEventListener('focus', function() {
        LumeqWeb.keyboard = id;
        w.frame.classList.add('lumeq-active');
        LumeqWeb.push(T.FocusGained, id);
      });
      canvas.addEventListener('blur', function() {
        w.frame.classList.remove('lumeq-active');
        LumeqWeb.push(T.FocusLost, id);
      });
      w.close.addEventListener('click', function(e) {
        e.preventDefault();
        LumeqWeb.push(T.CloseRequest, id);
      });
      // Dragging the caption moves the window, as a window manager would, without the program
      // knowing; dragging the grip of a resizable window gives it a new client size.
      LumeqWeb.drag(w.caption, function(start, dx, dy) {
        w.frame.style.left = Math.max(0, start.left + dx) + 'px';
        w.frame.style.top = Math.max(0, start.top + dy) + 'px';
      }, function() { return {left: w.frame.offsetLeft, top: w.frame.offsetTop}; }, w);
      if (w.grip) {
        LumeqWeb.drag(w.grip, function(start, dx, dy) {
          LumeqWeb.push(T.Resize, id, {width: Math.max(1, start.width + dx),
                                       height: Math.max(1, start.height + dy)});
        }, function() { return {width: w.canvas.width, height: w.canvas.height}; }, w);
      }
    },

    drag: function(handle, moved, startState, w) {
      var from = null;
      handle.addEventListener('pointerdown', function(e) {
        if (e.button !== 0 || e.target === w.close) return;
        e.preventDefault();
        handle.setPointerCapture(e.pointerId);
        w.frame.style.zIndex = ++LumeqWeb.topmost;
        from = {x: e.clientX, y: e.clientY, state: startState()};
      });
      handle.addEventListener('pointermove', function(e) {
        if (from) moved(from.state, Math.round(e.clientX - from.x), Math.round(e.clientY - from.y));
      });
      handle.addEventListener('pointerup', function() { from = null; });
      handle.addEventListener('pointercancel', function() { from = null; });
    },
  },

  lumeq_web_create_window__deps: ['$LumeqWeb'],
  lumeq_web_create_window: function(id, title, x, y, width, height, border, caption, resizable) {
    var frame = document.createElement('div');
    frame.className = 'lumeq-window';
    frame.style.left = x + 'px';
    frame.style.top = y + 'px';
    frame.style.borderWidth = border + 'px';
    frame.style.display = 'none';
    frame.style.zIndex = ++LumeqWeb.topmost;
    var bar = document.createElement('div');
    bar.className = 'lumeq-caption';
    bar.style.height = caption + 'px';
    bar.style.lineHeight = caption + 'px';
    var label = document.createElement('span');
    label.className = 'lumeq-title';
    label.textContent = UTF8ToString(title);
    var close = document.createElement('button');
    close.className = 'lumeq-close';
    close.type = 'button';
    close.title = 'Close';
    close.textContent = '\u00d7';
    bar.appendChild(label);
    bar.appendChild(close);
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.tabIndex = 0;
    canvas.className = 'lumeq-client';
    frame.appendChild(bar);
    frame.appendChild(canvas);
    var grip = null;
    if (resizable) {
      grip = document.createElement('div');
      grip.className = 'lumeq-grip';
      grip.title = 'Drag to resize';
      frame.appendChild(grip);
    }
    LumeqWeb.desktop().appendChild(frame);
    var w = {frame: frame, caption: bar, title: label, close: close, canvas: canvas, grip: grip,
             context: canvas.getContext('2d', {alpha: false})};
    LumeqWeb.windows[id] = w;
    LumeqWeb.listen(id, w);
  },

  lumeq_web_destroy_window__deps: ['$LumeqWeb'],
  lumeq_web_destroy_window: function(id) {
    var w = LumeqWeb.windows[id];
    if (!w) return;
    w.frame.remove();
    delete LumeqWeb.windows[id];
    if (LumeqWeb.keyboard === id) LumeqWeb.keyboard = 0;
  },

  lumeq_web_show_window__deps: ['$LumeqWeb'],
  lumeq_web_show_window: function(id, visible) {
    var w = LumeqWeb.windows[id];
    if (!w) return;
    w.frame.style.display = visible ? '' : 'none';
    if (visible) {
      // Nothing of a canvas's old picture is trusted after it was hidden.
      LumeqWeb.push(LumeqHost.type.Expose, id);
      if (LumeqWeb.keyboard === id) w.canvas.focus({preventScroll: true});
    }
  },

  lumeq_web_move_window__deps: ['$LumeqWeb'],
  lumeq_web_move_window: function(id, x, y, width, height) {
    var w = LumeqWeb.windows[id];
    if (!w) return;
    w.frame.style.left = x + 'px';
    w.frame.style.top = y + 'px';
    if (w.canvas.width !== width || w.canvas.height !== height) {
      w.canvas.width = width;
      w.canvas.height = height;
      LumeqWeb.push(LumeqHost.type.Expose, id);
    }
  },

  lumeq_web_set_title__deps: ['$LumeqWeb'],
  lumeq_web_set_title: function(id, title) {
    var w = LumeqWeb.windows[id];
    if (w) w.title.textContent = UTF8ToString(title);
  },

  lumeq_web_take_keyboard__deps: ['$LumeqWeb'],
  lumeq_web_take_keyboard: function(id) {
    var w = LumeqWeb.windows[id];
    if (!w) return;
    LumeqWeb.keyboard = id;
    // Only while the user is on the program's windows: typing in the page's own text box is
    // never taken away from it.
    var active = document.activeElement;
    var onProgram = !active || active === document.body || active.classList.contains('lumeq-client');
    if (onProgram && w.frame.style.display !== 'none') w.canvas.focus({preventScroll: true});
  },

  lumeq_web_set_pointer__deps: ['$LumeqWeb'],
  lumeq_web_set_pointer: function(shape) {
    var P = LumeqHost.pointer;
    var cursor = shape === P.Hidden ? 'none' : shape === P.IBeam ? 'text' : 'default';
    for (var id in LumeqWeb.windows) LumeqWeb.windows[id].canvas.style.cursor = cursor;
  },

  lumeq_web_present__deps: ['$LumeqWeb'],
  lumeq_web_present: function(id, pixels, width, height, rects, count) {
    var w = LumeqWeb.windows[id];
    if (!w) return;
    if (w.canvas.width !== width || w.canvas.height !== height) {
      w.canvas.width = width;
      w.canvas.height = height;
    }
    // A view of the program's memory, not a copy: putImageData takes only the dirty rectangles.
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    for (var i = 0; i < count; ++i) {
      var r = (rects >> 2) + 4 * i;
      w.context.putImageData(image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    }
    if (Module['lumeqPresented']) Module['lumeqPresented'](id);
  },

  lumeq_web_take_event__deps: ['$LumeqWeb'],
  lumeq_web_take_event: function(fields) {
    var e = LumeqWeb.events.shift();
    if (!e) return 0;
    for (var i = 0; i < e.length; ++i) HEAP32[(fields >> 2) + i] = e[i];
    return 1;
  },

  lumeq_web_wait_for_event__deps: ['$LumeqWeb'],
  lumeq_web_wait_for_event: function(milliseconds) {
    Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      var done = function() {
        clearTimeout(timer);
        LumeqWeb.wakeUp = null;
        try {
          wakeUp();
        } catch (e) {
          // The program ended during this turn (exit unwinds with ExitStatus); the page's
          // onExit has been told already.
          if (!(e && e.name === 'ExitStatus')) throw e;
        }
      };
      // Input already waiting ends the wait at once, after the browser's turn.
      var delay = LumeqWeb.events.length > 0 ? 0 : milliseconds;
      timer = setTimeout(done, delay);
      if (delay > 0) LumeqWeb.wakeUp = done;
    });
  },

  lumeq_web_page_input: function() {
    var text = Module['lumeqInput'];
    if (typeof text !== 'string') return 0;
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    if (copy) stringToUTF8(text, copy, size);
    return copy;
  },

  lumeq_web_page_flag: function(name) {
    var flags = Module['lumeqFlags'] || {};
    return flags[UTF8ToString(name)] ? 1 : 0;
  },

  lumeq_web_publish_picture__deps: ['$LumeqWeb'],
  lumeq_web_publish_picture: function(id, left, top, width, height) {
    var w = LumeqWeb.windows[id];
    if (!w) return;
    var crop = document.createElement('canvas');
    crop.width = width;
    crop.height = height;
    // Pixels copied as they are (no drawing, so no smoothing), then written losslessly.
    crop.getContext('2d').putImageData(w.context.getImageData(left, top, width, height), 0, 0);
    if (Module['lumeqPicture']) Module['lumeqPicture'](crop.toDataURL('image/png'));
  },
});
