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

    // A turn of the browser that ends as soon as it has had it. Not setTimeout(0): a timer set
    // from a timer's callback, as every wait of the program is, waits at least 4 ms once they
    // nest five deep, which would cost a busy program (a console typing a long input) a part of
    // every turn it gives.
    soon: function(callback) {
      if (!LumeqWeb.channel) {
        LumeqWeb.channel = new MessageChannel();
        LumeqWeb.due = [];
        LumeqWeb.channel.port1.onmessage = function() { LumeqWeb.due.shift()(); };
      }
      LumeqWeb.due.push(callback);
      LumeqWeb.channel.port2.postMessage(0);
    },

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

    // The window system's KEY_ codes (host.h's KeyDown) and the character a key types (the
    // host keeps those beyond Latin-1 only for a program that reads UTF-8).
    keyCode: function(e) {
      if (Object.prototype.hasOwnProperty.call(LumeqHost.keys, e.key)) return LumeqHost.keys[e.key];
      var m = /^(Key|Digit)([A-Z0-9])$/.exec(e.code || '');
      if (m) return m[2].charCodeAt(0);
      return LumeqHost.keyOther;
    },
    character: function(e) {
      // Ctrl with a letter types its control character, as on the desktop (Ctrl+H a backspace,
      // Ctrl+M a line break, Ctrl+Q the quit shortcut); Ctrl with Alt is AltGr, not a control.
      var letter = /^Key([A-Z])$/.exec(e.code || '');
      if (e.ctrlKey && !e.altKey && !e.metaKey && letter) return letter[1].charCodeAt(0) - 64;
      if (e.key === 'Enter') return 13;
      if (e.key === 'Backspace') return 8;
      if (e.ctrlKey || e.altKey || e.metaKey || Array.from(e.key).length !== 1) return 0;
      return e.key.codePointAt(0);
    },

    // Places the windows in the page, keeping their sizes: where the desktop puts them,
    // centred, when all of them fit the page's width; else each in turn at the highest, then
    // leftmost, free place within the width, so none is cut off and the page scrolls only down.
    layout: function() {
      var gap = 4, desktop = LumeqWeb.desktop();
      var width = desktop.clientWidth || window.innerWidth;
      var boxes = [], bottom = 0;
      for (var id in LumeqWeb.windows) {
        var w = LumeqWeb.windows[id];
        if (w.frame.style.display === 'none') continue;
        if (w.userPlaced) {
          bottom = Math.max(bottom, w.frame.offsetTop + w.frame.offsetHeight);
          continue;
        }
        boxes.push({w: w, x: w.desk.x, y: w.desk.y, width: w.frame.offsetWidth, height: w.frame.offsetHeight});
      }
      if (boxes.length === 0) return;
      var left = Infinity, top = Infinity, right = -Infinity, lowest = -Infinity;
      boxes.forEach(function(b) {
        left = Math.min(left, b.x);
        top = Math.min(top, b.y);
        right = Math.max(right, b.x + b.width);
        lowest = Math.max(lowest, b.y + b.height);
      });
      if (right - left + 2 * gap <= width) {
        var room = window.innerHeight - Math.max(0, desktop.getBoundingClientRect().top + window.scrollY);
        var dx = Math.floor((width - (right - left)) / 2) - left;
        var dy = (lowest - top + 2 * gap <= room ? Math.floor((room - (lowest - top)) / 2) : gap) - top;
        boxes.forEach(function(b) { b.x += dx; b.y += dy; });
      } else {
        boxes.sort(function(a, b) { return a.x - b.x || a.y - b.y; });
        var placed = [];
        boxes.forEach(function(b) {
          var xs = [gap], ys = [gap];
          placed.forEach(function(p) { xs.push(p.x + p.width + gap); ys.push(p.y + p.height + gap); });
          var best = null;
          ys.forEach(function(y) {
            xs.forEach(function(x) {
              if (x + b.width + gap > width && x !== gap) return;
              var free = placed.every(function(p) {
                return x >= p.x + p.width + gap || p.x >= x + b.width + gap ||
                       y >= p.y + p.height + gap || p.y >= y + b.height + gap;
              });
              if (free && (!best || y < best.y || (y === best.y && x < best.x))) best = {x: x, y: y};
            });
          });
          b.x = best.x;
          b.y = best.y;
          placed.push(b);
        });
      }
      boxes.forEach(function(b) {
        b.w.frame.style.left = b.x + 'px';
        b.w.frame.style.top = b.y + 'px';
        bottom = Math.max(bottom, b.y + b.height);
      });
      desktop.style.height = (bottom + gap) + 'px';
    },

    leavesWindow: function(e) {
      return e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey;
    },

    // What assistive technology says of a window: its title, kept in step with set_title.
    name: function(w, title) {
      w.title.textContent = title;
      w.frame.setAttribute('aria-label', title);
      w.canvas.setAttribute('aria-label', title);
      w.close.setAttribute('aria-label', 'Close ' + title);
      w.close.title = 'Close ' + title;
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
        // Tab and Shift+Tab are the page's: they move the keyboard between the windows and the
        // page's own controls, so no one is kept in a window without a mouse.
        if (LumeqWeb.leavesWindow(e)) return;
        // Other keys the browser would take for itself (scrolling, its shortcuts) stay here.
        e.preventDefault();
        LumeqWeb.push(T.KeyDown, id, {key: LumeqWeb.keyCode(e), character: LumeqWeb.character(e)});
      });
      canvas.addEventListener('keyup', function(e) {
        if (LumeqWeb.leavesWindow(e)) return;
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
        // A window the user has put somewhere stays there: the page's layout leaves it alone.
        w.userPlaced = true;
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
        // A click on the frame gives the window the keyboard, as a click inside does.
        w.canvas.focus({preventScroll: true});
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
    if (!LumeqWeb.followsPageSize) {
      LumeqWeb.followsPageSize = true;
      window.addEventListener('resize', function() { LumeqWeb.layout(); });
    }
    var frame = document.createElement('div');
    frame.className = 'lumeq-window';
    frame.setAttribute('role', 'group');
    frame.style.borderWidth = border + 'px';
    frame.style.display = 'none';
    frame.style.zIndex = ++LumeqWeb.topmost;
    var bar = document.createElement('div');
    bar.className = 'lumeq-caption';
    bar.style.height = caption + 'px';
    bar.style.lineHeight = caption + 'px';
    var label = document.createElement('span');
    label.className = 'lumeq-title';
    var close = document.createElement('button');
    close.className = 'lumeq-close';
    close.type = 'button';
    close.textContent = '\u00d7';
    bar.appendChild(label);
    bar.appendChild(close);
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.tabIndex = 0;
    canvas.className = 'lumeq-client';
    // Keys go to the program, not to a reading mode of a screen reader.
    canvas.setAttribute('role', 'application');
    canvas.setAttribute('aria-roledescription', 'window');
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
             context: canvas.getContext('2d', {alpha: false}), desk: {x: x, y: y}, userPlaced: false};
    LumeqWeb.name(w, UTF8ToString(title));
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
    LumeqWeb.layout();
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
    w.desk = {x: x, y: y};
    if (w.canvas.width !== width || w.canvas.height !== height) {
      w.canvas.width = width;
      w.canvas.height = height;
      LumeqWeb.push(LumeqHost.type.Expose, id);
    }
    LumeqWeb.layout();
  },

  lumeq_web_set_title__deps: ['$LumeqWeb'],
  lumeq_web_set_title: function(id, title) {
    var w = LumeqWeb.windows[id];
    if (w) LumeqWeb.name(w, UTF8ToString(title));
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
      LumeqWeb.layout();
    }
    // A view of the program's memory, not a copy: putImageData takes only the dirty rectangles.
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    for (var i = 0; i < count; ++i) {
      var r = (rects >> 2) + 4 * i;
      w.context.putImageData(image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    }
    if (Module['lumeqPresented']) Module['lumeqPresented'](id, w.title.textContent);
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
      if (delay === 0) {
        LumeqWeb.soon(done);
        return;
      }
      timer = setTimeout(done, delay);
      LumeqWeb.wakeUp = done;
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
