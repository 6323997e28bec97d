// The page's side of the browser backend: it shows the picture, collects keys from the keyboard
// and the touch pad, keeps time and puts the program to sleep until a key or a deadline.
var ballistics_page = (function () {
  'use strict';
  var width = 640, height = 350;
  var canvas = document.getElementById('picture');
  var stage = document.getElementById('stage');
  var context = canvas.getContext('2d', { alpha: false });
  // The picture the canvas shows, one colour index a pixel.
  var frame = new Uint8Array(width * height);
  // The palettes as the canvas's words, and the one in use: F9 and «Светлый фон» switch them.
  var palettes = [new Uint32Array(16), new Uint32Array(16)], projector = false;
  var colours = palettes[0];
  var first_shown = false;

  // Seconds since local midnight at load, so the program can seed its generator from the hour.
  var midnight = new Date();
  midnight.setHours(0, 0, 0, 0);
  var day_start = (Date.now() - midnight.getTime() - performance.now()) / 1000;

  var keys = [], extended = 0x110000;
  // Ends the program's sleep, while it sleeps; `woken` once the page has asked for it.
  var end_sleep = null, woken = false;

  // The browser's frames. The program draws its picture as the browser is about to paint one,
  // or at once after a key or where none has been drawn for a frame's time; in a hidden tab,
  // which gets no frames, a timer stands in for them.
  var frame_ms = 1000 / 60, no_frame_ms = 50;
  var frame_asked = false, frame_request = 0, frame_timer = 0, in_frame = false;
  var drawn_at = -Infinity, key_since_drawn = false;
  // Whether the program sleeps until the next frame.
  var sleeps_for_frame = false;
  // What waits for the next frame to be on the screen, such as a slow platform's commit, and
  // what waits for the frame being painted now.
  var after_next_frame = [], after_this_frame = [];
  // A task of its own runs once the browser has painted the frame.
  var painted = new MessageChannel();
  painted.port1.onmessage = function () {
    in_frame = false;
    var waiting = after_this_frame;
    after_this_frame = [];
    waiting.forEach(function (f) { f(); });
  };
  function ask_frame() {
    if (frame_asked) return;
    frame_asked = true;
    frame_request = requestAnimationFrame(frame_comes);
    frame_timer = setTimeout(frame_comes, no_frame_ms);
  }
  function frame_comes() {
    frame_asked = false;
    cancelAnimationFrame(frame_request);
    clearTimeout(frame_timer);
    in_frame = true;
    after_this_frame = after_this_frame.concat(after_next_frame);
    after_next_frame = [];
    painted.port2.postMessage(0);
    if (sleeps_for_frame) end_sleep();
  }

  // The screen's rows stay in the page as text to read at leisure; what a reader hears said goes
  // to a live region, each update of the screen as one announcement of its lines in order. The
  // live region empties a few seconds after it last spoke, so that a reader browsing the page
  // meets each row once, among the rows.
  var reader = document.getElementById('reader'), said = document.getElementById('said');
  var reader_lines = [], said_timer = 0;
  for (var i = 0; i < 26; ++i) reader_lines.push(reader.appendChild(document.createElement('div')));
  var to_say = [];
  function say(text) {
    if (!text) return;
    if (!to_say.length) ballistics_compat.microtask(function () {
      ballistics_compat.replace_children(said, to_say.map(function (t) {
        var line = document.createElement('div');
        line.textContent = t;
        return line;
      }));
      to_say = [];
      clearTimeout(said_timer);
      said_timer = setTimeout(function () { ballistics_compat.replace_children(said); }, 7000);
    });
    to_say.push(text);
  }

  // The part x, y, w × h of the picture in its colours, enlarged by whole factors, as an image
  // of `into`'s.
  function enlarged(into, x, y, w, h, across, down) {
    var row_words = w * across, part = into.createImageData(row_words, h * down);
    var words = new Uint32Array(part.data.buffer);
    for (var row = y, k = 0; row < y + h; ++row) {
      var start = k;
      for (var i = row * width + x, end = i + w; i < end; ++i) {
        var colour = colours[frame[i] & 15];
        for (var a = 0; a < across; ++a) words[k++] = colour;
      }
      for (var d = 1; d < down; ++d, k += row_words) words.copyWithin(k, start, start + row_words);
    }
    return part;
  }

  // Converts the part x, y, w × h of the picture and puts it into the canvas, which holds the
  // picture's own 640 × 350 pixels and is enlarged by the browser without smoothing
  // (`image-rendering: pixelated`): one putImageData through an image of the part's own size
  // (putting a part of a larger one costs as much as putting all of it). A canvas of whole
  // factors at or above the size on the screen, scaled down smoothly, cost a flight a fifth more
  // and dropped frames at six times CPU throttling, as a slow tablet runs it, where a new screen's
  // enlarged pixels were put; here each pixel on the screen is one of the picture's, in one of
  // its colours, with no blend between them.
  function draw(x, y, w, h) {
    context.putImageData(enlarged(context, x, y, w, h, 1, 1), x, y);
  }

  // The whole picture is drawn again, as after a change of colours.
  function present_whole() {
    draw(0, 0, width, height);
  }

  var root = document.documentElement, main = document.querySelector('main');
  var controls = document.getElementById('controls'), bar = document.getElementById('bar');
  var pad = document.getElementById('pad'), too_small = document.getElementById('too-small');

  function in_full_screen() {
    return Boolean(document.fullscreenElement || document.webkitFullscreenElement);
  }

  // How much larger than on a small screen the controls are, by their text's size.
  var scale = 1;

  // The largest 4:3 area within w × h.
  function fit(w, h) {
    w = Math.max(0, Math.min(w, h * 4 / 3));
    return { w: w, h: w * 3 / 4 };
  }

  function place(element, x, y, w, h) {
    element.style.left = x + 'px';
    element.style.top = y + 'px';
    element.style.width = w + 'px';
    element.style.height = h + 'px';
  }

  // The controls' size when laid out as `kind` ('column' beside the picture, 'strip' in a row
  // under it, 'tiny' under the words that the window is too small, '' with the pad) at `width`
  // (or their own width), and keys `key` px high; from the left edge, so that where they stood
  // last does not narrow them.
  function measure(kind, width, key) {
    controls.className = kind;
    controls.style.left = controls.style.top = '0';
    controls.style.width = width ? width + 'px' : '';
    controls.style.height = '';
    controls.style.padding = pad.hidden ? '3px' : '6px';
    pad.style.setProperty('--key', key * scale + 'px');
    // On a narrow window the bar's buttons lose their padding, so as to wrap onto a third row
    // only where even then they must, their text keeping its size.
    var button = bar.querySelector('button:not([hidden])');
    if (kind !== 'column' && bar.offsetHeight > 2.5 * button.offsetHeight) {
      controls.classList.add('compact');
    }
    return { w: controls.offsetWidth, h: controls.offsetHeight };
  }

  // Where the picture and the controls go. With the pad hidden the picture is the largest 4:3
  // area of the window, the buttons in a black bar beside or below it where one is wide enough
  // (on a short screen, as a phone held sideways, a column beside it that the page scrolls to
  // the end of), and otherwise in a thin strip under it; in full screen without a bar wide
  // enough they give way to the picture, and a tap or click on it brings them over its foot for
  // a few seconds, so that a finger or a mouse can leave full screen as Esc does. The pad takes
  // the window's shorter side, its keys lower where the window is short; where even that does
  // not fit, the page scrolls.
  function layout() {
    var vw = window.innerWidth, vh = window.innerHeight;
    var tiny = vw < 320 || vh < 240;
    too_small.hidden = !tiny;
    stage.hidden = tiny;
    controls.hidden = false;
    // The buttons' text grows with the screen, from the body's 15 px: 22 px on 1920 × 1080,
    // and the pad with it.
    var text = Math.max(15, Math.floor(Math.min(vw, vh * 4 / 3) / 64));
    scale = text / 15;
    controls.style.fontSize = text + 'px';
    pad.style.setProperty('--scale', String(scale));
    var page_h = vh, picture = { x: 0, y: 0, w: 0, h: 0 };
    bar_waits = false;
    if (tiny) {
      // «Экран» and «Клавиши» stay below the words, as ways to more room and to the pad.
      var below = measure('tiny', vw, 52);
      place(controls, 0, too_small.offsetHeight, vw, below.h);
      page_h = Math.max(vh, too_small.offsetHeight + below.h);
    } else if (pad.hidden) {
      var p = fit(vw, vh), spare_w = vw - p.w, spare_h = vh - p.h;
      var column = measure('column', 0, 52), row;
      if (spare_w >= column.w && column.h <= vh) {
        var x = Math.min(spare_w / 2, spare_w - column.w);
        picture = { x: x, y: (vh - p.h) / 2, w: p.w, h: p.h };
        place(controls, x + p.w, 0, vw - x - p.w, vh);
      } else if (spare_h >= (row = measure('strip', vw, 52)).h) {
        var y = Math.min(spare_h / 2, spare_h - row.h);
        picture = { x: (vw - p.w) / 2, y: y, w: p.w, h: p.h };
        place(controls, 0, y + p.h, vw, vh - y - p.h);
      } else if (spare_w >= column.w) {
        column = measure('column', 0, 52);
        picture = { x: 0, y: 0, w: p.w, h: p.h };
        place(controls, p.w, 0, vw - p.w, column.h);
        page_h = column.h;
      } else if (in_full_screen()) {
        bar_waits = true;
        picture = { x: (vw - p.w) / 2, y: (vh - p.h) / 2, w: p.w, h: p.h };
        if (bar_called) place(controls, 0, vh - row.h, vw, row.h);
        else controls.hidden = true;
        controls.classList.toggle('over', bar_called);
      } else {
        p = fit(vw, vh - row.h);
        picture = { x: (vw - p.w) / 2, y: 0, w: p.w, h: p.h };
        place(controls, 0, p.h, vw, vh - p.h);
      }
    } else {
      // The pad beside the picture on a wide window, below it on a tall one; on a window too
      // small for either to fit, whichever leaves the larger picture. A phone held upright
      // keeps the picture across its width and the pad below it, and scrolls: beside it the
      // picture would be a stamp.
      var wide = vw >= vh * 4 / 3, beside = wide;
      if (vw < vh) {
        beside = false;
      } else {
        var first = pad_layout(wide, vw, vh), second = pad_layout(!wide, vw, vh);
        var fits = function (l) { return l.page_h <= vh; };
        if (!fits(first) && (fits(second) || second.picture.w > first.picture.w)) beside = !wide;
      }
      // Measured again, since measuring the other left its sizes on the controls.
      var chosen = pad_layout(beside, vw, vh);
      picture = chosen.picture;
      page_h = chosen.page_h;
      place.apply(null, [controls].concat(chosen.controls));
    }
    // A bar called in full screen is forgotten once it is no longer needed there.
    if (!bar_waits) bar_called = false;
    main.style.width = vw + 'px';
    main.style.height = page_h + 'px';
    root.style.overflowY = page_h > vh ? 'auto' : 'hidden';
    place(stage, 0, 0, vw, page_h);
    // The canvas keeps the picture's own pixels at every size; only its place changes.
    place(canvas, picture.x, picture.y, picture.w, picture.h);
  }

  // The bar called over the picture in full screen, until a few seconds after the last tap on
  // the picture or the bar.
  var bar_waits = false, bar_called = false, bar_timer = 0;
  function call_bar() {
    if (!bar_waits) return;
    clearTimeout(bar_timer);
    bar_timer = setTimeout(function () {
      bar_called = false;
      layout();
    }, 5000);
    if (!bar_called) {
      bar_called = true;
      layout();
    }
  }
  canvas.addEventListener('click', call_bar);
  controls.addEventListener('click', function () { if (bar_called) call_bar(); });

  // The pad and the buttons above it, as a column beside the picture or a block below it, its
  // keys made lower where the window is short, down to what a finger still hits.
  function pad_layout(beside, vw, vh) {
    var key = 52, need, room;
    if (beside) {
      measure('', 0, key);
      // As wide as the pad, or as what the picture leaves at the window's height, the buttons
      // wrapping above it.
      var across = Math.max(pad.offsetWidth + 12, Math.floor(vw - vh * 4 / 3));
      need = measure('', across, key);
      room = vh;
      if (need.h > room) need = measure('', across, key = lower_key(key, need.h - room));
      var q = fit(vw - need.w, vh);
      return {
        picture: { x: (vw - need.w - q.w) / 2, y: (vh - q.h) / 2, w: q.w, h: q.h },
        controls: [vw - need.w, 0, need.w, Math.max(vh, need.h)],
        page_h: Math.max(vh, need.h)
      };
    }
    need = measure('', vw, key);
    room = vh - vw * 3 / 4;
    if (need.h > room) need = measure('', vw, key = lower_key(key, need.h - room));
    var r = fit(vw, vw < vh ? Infinity : Math.max(vh - need.h, vh / 2));
    var page_h = Math.max(vh, r.h + need.h);
    return {
      picture: { x: (vw - r.w) / 2, y: 0, w: r.w, h: r.h },
      controls: [0, r.h, vw, page_h - r.h],
      page_h: page_h
    };
  }

  // Keys lower by a fifth of what the five rows lack, down to a finger's reach.
  function lower_key(key, short) {
    return Math.max(32, key - Math.ceil(short / scale / 5));
  }

  window.addEventListener('resize', layout);
  // A bar called in full screen belongs to that stay in it. Chromium can tell of leaving full
  // screen only after it is entered again, so the layout alone, which sees full screen both
  // times, would keep the bar over a picture newly in full screen.
  function full_screen_changed() {
    clearTimeout(bar_timer);
    bar_called = false;
    layout();
  }
  document.addEventListener('fullscreenchange', full_screen_changed);
  document.addEventListener('webkitfullscreenchange', full_screen_changed);

  function press(code) {
    if (keys.length < 64) keys.push(code);
    key_since_drawn = true;
    if (end_sleep) end_sleep();
  }

  var named = {
    Enter: 13, Escape: 27, Backspace: 8,
    ArrowUp: extended + 72, ArrowDown: extended + 80, ArrowLeft: extended + 75,
    ArrowRight: extended + 77, Home: extended + 71, End: extended + 79, PageUp: extended + 73,
    PageDown: extended + 81, Insert: extended + 82, Delete: extended + 83
  };
  for (var f = 1; f <= 10; ++f) named['F' + f] = extended + 58 + f;

  function key_code(name) {
    if (Object.prototype.hasOwnProperty.call(named, name)) return named[name];
    var c = name.codePointAt(0);
    return name.length === String.fromCodePoint(c).length ? c : undefined;
  }

  window.addEventListener('keydown', function (e) {
    // The page's dialogs keep their keys.
    if (document.querySelector('dialog[open]')) return;
    if (e.key === 'Enter' && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggle_full_screen();
      return;
    }
    // The palette is the page's, as the window's is the desktop's: the program never hears F9.
    if (e.key === 'F9') {
      e.preventDefault();
      if (!e.repeat) toggle_palette();
      return;
    }
    // The browser keeps its own shortcuts, F11 and F12 among them.
    if ((e.ctrlKey || e.metaKey || e.altKey) && !e.getModifierState('AltGraph')) return;
    // Enter and Space press the button that has the focus, and only that.
    var focused = document.activeElement;
    if ((e.key === 'Enter' || e.key === ' ') && focused && focused.tagName === 'BUTTON') return;
    // Tab and Shift+Tab only move between the buttons: the title scene would take each as a key
    // that costs a lamp cycle, and the closing screen and the stop report as their any key.
    if (e.key === 'Tab') return;
    var code = key_code(e.key);
    if (code === undefined) return;
    press(code);
    // The function keys the lesson does not use keep their work in the page too: F5 reloads.
    if (!/^F\d+$/.test(e.key)) e.preventDefault();
  });

  // «Экран» and Alt+Enter only where the page can take the whole screen.
  document.getElementById('full').hidden = !ballistics_compat.full_screen;
  too_small.textContent = 'Окно слишком маленькое для урока: нужно хотя бы 320 × 240 точек. ' +
    (ballistics_compat.full_screen ? 'Поверните телефон, увеличьте окно или нажмите «Экран».'
      : 'Поверните телефон или увеличьте окно.');
  function toggle_full_screen() {
    if (!ballistics_compat.full_screen) return;
    var d = document, root = d.documentElement;
    if (d.fullscreenElement || d.webkitFullscreenElement) {
      (d.exitFullscreen || d.webkitExitFullscreen).call(d);
    } else {
      var enter = root.requestFullscreen || root.webkitRequestFullscreen;
      if (enter) enter.call(root);
    }
  }

  // The same picture as the desktop's screenshot: 4:3, at least 1280 × 960, made sharp by whole
  // factors first and then scaled smoothly to its size.
  function snapshot() {
    var sharp = document.createElement('canvas');
    sharp.width = width * 2;
    sharp.height = height * 3;
    var s = sharp.getContext('2d');
    s.putImageData(enlarged(s, 0, 0, width, height, 2, 3), 0, 0);
    var out = document.createElement('canvas');
    out.width = 1280;
    out.height = 960;
    var o = out.getContext('2d');
    o.imageSmoothingQuality = 'high';
    o.drawImage(sharp, 0, 0, out.width, out.height);
    var t = new Date(), two = function (n) { return String(n).padStart(2, '0'); };
    var name = 'ballistics-' + t.getFullYear() + '-' + two(t.getMonth() + 1) + '-' +
      two(t.getDate()) + '-' + two(t.getHours()) + two(t.getMinutes()) + two(t.getSeconds()) +
      '.png';
    out.toBlob(function (blob) { ballistics_compat.save(blob, name); }, 'image/png');
  }

  function toggle_palette() {
    projector = !projector;
    colours = palettes[projector ? 1 : 0];
    palette_switch.setAttribute('aria-pressed', String(projector));
    if (first_shown) present_whole();
  }

  // The pad shows by itself where the device has no keyboard, and on the pupil's asking.
  var pad_switch = document.getElementById('pad-switch');
  var palette_switch = document.getElementById('palette');
  function show_pad(shown) {
    pad.hidden = !shown;
    pad_switch.setAttribute('aria-pressed', String(shown));
    layout();
  }

  // Each button of the bar by its id; a new button needs its element in page.html and a line
  // here (or a call of `ballistics_page.on_button` from a script of its own).
  var buttons = {
    full: toggle_full_screen,
    snapshot: snapshot,
    'pad-switch': function () { show_pad(pad.hidden); },
    palette: toggle_palette,
    variant: ballistics_teacher.ask_variant,
    teacher: ballistics_teacher.ask_cards
  };
  // After a press the focus goes back to the lesson, so the next Enter or Space is the lesson's.
  // It leaves the button before the press, so that a dialog the press opens gives it back to the
  // lesson, not to the button, when it closes.
  bar.addEventListener('click', function (e) {
    var button = e.target.closest('button');
    if (!button || !Object.prototype.hasOwnProperty.call(buttons, button.id)) return;
    button.blur();
    buttons[button.id]();
  });
  pad.addEventListener('click', function (e) {
    var button = e.target.closest('button');
    if (!button) return;
    press(key_code(button.dataset.key));
    button.blur();
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  show_pad(window.matchMedia('(pointer: coarse)').matches);

  return {
    open: function (normal, bright) {
      [normal, bright].forEach(function (palette, p) {
        for (var i = 0; i < 16; ++i) {
          var c = palette[i];
          palettes[p][i] = 0xFF000000 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
        }
      });
    },
    // Draws the part x, y, w × h of the picture now.
    show: function (pixels, x, y, w, h) {
      if (w === width) {
        frame.set(pixels.subarray(y * width, (y + h) * width), y * width);
      } else {
        for (var row = y; row < y + h; ++row)
          frame.set(pixels.subarray(row * width + x, row * width + x + w), row * width + x);
      }
      draw(x, y, w, h);
      if (!first_shown) {
        first_shown = true;
        performance.mark('first picture');
      }
    },
    // The program has drawn what it had to show.
    drawn: function () {
      drawn_at = performance.now();
      key_since_drawn = false;
    },
    // Whether the program's picture is drawn now: the browser is about to paint a frame, a key
    // has come since the last drawing, whose picture the next frame shows, or none has been
    // drawn for a frame's time.
    frame_due: function () {
      return in_frame || key_since_drawn || performance.now() - drawn_at >= frame_ms;
    },
    // Runs f once the picture as it stands now has been drawn and painted.
    after_frame: function (f) {
      after_next_frame.push(f);
      ask_frame();
    },
    take_key: function () { return keys.length ? keys.shift() : -1; },
    // Ends a wait at once, for the page to have its say.
    wake: function () {
      woken = true;
      if (end_sleep) end_sleep();
    },
    // Whether the program's wait ends now: a key is waiting, or the page has asked for it.
    has_its_say: function () {
      var say = woken || keys.length > 0;
      woken = false;
      return say;
    },
    now: function () { return day_start + performance.now() / 1000; },
    // Until a key, the page's asking, and the deadline or the next frame, without polling: a
    // picture waiting to be drawn, or a deadline within a frame of the last drawing, waits for
    // the next frame; a later deadline, as the title's lamps', for one timer.
    sleep: function (deadline, picture_waits) {
      return new Promise(function (resolve) {
        var timer = 0;
        var left = (deadline - day_start) * 1000 - performance.now();
        end_sleep = function () {
          clearTimeout(timer);
          end_sleep = null;
          sleeps_for_frame = false;
          resolve();
        };
        if (picture_waits || performance.now() + left < drawn_at + frame_ms) {
          sleeps_for_frame = true;
          ask_frame();
        } else if (left !== Infinity) {
          timer = setTimeout(end_sleep, left);
        }
      });
    },
    reader_line: function (line, text, quiet) {
      if (reader_lines[line].textContent === text) return;
      reader_lines[line].textContent = text;
      if (!quiet) say(text);
    },
    say: say,
    on_button: function (id, action) { buttons[id] = action; },
    // Places the picture and the controls again, after a script of its own changed their size.
    layout: layout
  };
})();
