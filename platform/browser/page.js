// The page's side of the browser backend: it shows the picture, collects keys from the keyboard
// and the touch pad, keeps time and puts the program to sleep until a key or a deadline.
var ballistics_page = (function () {
  'use strict';
  var width = 640, height = 350;
  var canvas = document.getElementById('picture');
  var stage = document.getElementById('stage');
  var context = canvas.getContext('2d', { alpha: false });
  // The picture at its own size; the canvas gets it enlarged by whole factors.
  var small = document.createElement('canvas');
  small.width = width;
  small.height = height;
  var small_context = small.getContext('2d');
  var image = small_context.createImageData(width, height);
  var image_words = new Uint32Array(image.data.buffer);
  var frame = new Uint8Array(width * height);
  var colours = new Uint32Array(16);
  var frame_asked = false, first_shown = false;
  // The parts of the picture changed since the canvas was last drawn, as [x, y, w, h]: only
  // they are converted and drawn, so that a flight's frame costs the few pixels it changes.
  var unsent = [];

  // Seconds since local midnight at load, so the program can seed its generator from the hour.
  var midnight = new Date();
  midnight.setHours(0, 0, 0, 0);
  var day_start = (Date.now() - midnight.getTime() - performance.now()) / 1000;

  var keys = [], wake = null, soon = null;
  var extended = 0x110000;
  var channel = new MessageChannel();
  channel.port1.onmessage = function () {
    var f = soon;
    soon = null;
    if (f) f();
  };

  var reader = document.getElementById('reader');
  var reader_lines = [];
  for (var i = 0; i < 26; ++i) reader_lines.push(reader.appendChild(document.createElement('div')));

  function present() {
    frame_asked = false;
    var across = canvas.width / width, down = canvas.height / height;
    context.imageSmoothingEnabled = false;
    for (var k = 0; k < unsent.length; ++k) {
      var part = unsent[k], x = part[0], y = part[1], w = part[2], h = part[3];
      for (var row = y; row < y + h; ++row)
        for (var i = row * width + x, end = i + w; i < end; ++i) image_words[i] = colours[frame[i] & 15];
      small_context.putImageData(image, 0, 0, x, y, w, h);
      context.drawImage(small, x, y, w, h, x * across, y * down, w * across, h * down);
    }
    unsent = [];
    if (!first_shown) {
      first_shown = true;
      performance.mark('first picture');
    }
  }

  // The whole picture is drawn again, as after a change of size or of colours.
  function present_whole() {
    unsent = [[0, 0, width, height]];
    present();
  }

  // The canvas fills the largest 4:3 area of the stage; its own pixels are the picture at the
  // whole factors at or just above that size on the device, and the browser scales them down
  // smoothly, so the picture is sharp at any size.
  function layout() {
    var area = stage.getBoundingClientRect();
    var w = Math.min(area.width, area.height * 4 / 3), h = w * 3 / 4;
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = (area.width - w) / 2 + 'px';
    canvas.style.top = (area.height - h) / 2 + 'px';
    var ratio = window.devicePixelRatio || 1;
    var across = Math.max(1, Math.ceil(w * ratio / width - 1e-9));
    var down = Math.max(1, Math.ceil(h * ratio / height - 1e-9));
    if (canvas.width !== width * across || canvas.height !== height * down) {
      canvas.width = width * across;
      canvas.height = height * down;
      if (first_shown) present_whole();
    }
  }
  new ResizeObserver(layout).observe(stage);
  window.addEventListener('resize', layout);

  function press(code) {
    if (keys.length < 64) keys.push(code);
    if (wake) wake();
  }

  var named = {
    Enter: 13, Escape: 27, Backspace: 8, Tab: 9,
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
    if (e.key === 'Enter' && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggle_full_screen();
      return;
    }
    // The browser keeps its own shortcuts, F11 and F12 among them.
    if ((e.ctrlKey || e.metaKey || e.altKey) && !e.getModifierState('AltGraph')) return;
    var code = key_code(e.key);
    if (code === undefined) return;
    press(code);
    // Keys the lesson does not use keep their work in the page too: Tab moves between the
    // buttons, F5 reloads.
    if (e.key !== 'Tab' && !/^F\d+$/.test(e.key)) e.preventDefault();
  });

  function toggle_full_screen() {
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
    s.imageSmoothingEnabled = false;
    s.drawImage(small, 0, 0, sharp.width, sharp.height);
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
    out.toBlob(function (blob) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
    }, 'image/png');
  }

  function on_click(id, action) {
    var button = document.getElementById(id);
    button.addEventListener('click', function () {
      action();
      button.blur();
    });
  }
  on_click('full', toggle_full_screen);
  on_click('snapshot', snapshot);

  // The pad shows by itself where the device has no keyboard, and on the pupil's asking.
  var pad = document.getElementById('pad'), pad_switch = document.getElementById('pad-switch');
  function show_pad(shown) {
    pad.hidden = !shown;
    pad_switch.setAttribute('aria-pressed', String(shown));
  }
  show_pad(window.matchMedia('(pointer: coarse)').matches);
  on_click('pad-switch', function () { show_pad(pad.hidden); });
  pad.addEventListener('click', function (e) {
    var button = e.target.closest('button');
    if (!button) return;
    press(key_code(button.dataset.key));
    button.blur();
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  layout();

  return {
    open: function (palette) {
      for (var i = 0; i < 16; ++i) {
        var c = palette[i];
        colours[i] = 0xFF000000 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
      }
      // Other colours change every pixel shown.
      if (first_shown) present_whole();
    },
    // Takes the part x, y, w × h of the picture, or all of it when no part is given.
    show: function (pixels, x, y, w, h) {
      if (x === undefined) {
        x = y = 0;
        w = width;
        h = height;
      }
      if (w === width) {
        frame.set(pixels.subarray(y * width, (y + h) * width), y * width);
      } else {
        for (var row = y; row < y + h; ++row)
          frame.set(pixels.subarray(row * width + x, row * width + x + w), row * width + x);
      }
      unsent.push([x, y, w, h]);
      if (unsent.length > 64) unsent = [[0, 0, width, height]];
      if (!frame_asked) {
        frame_asked = true;
        requestAnimationFrame(present);
      }
    },
    take_key: function () { return keys.length ? keys.shift() : -1; },
    now: function () { return day_start + performance.now() / 1000; },
    // Until a key or the deadline, without polling. A timer would stretch a wait shorter than
    // 4 ms, so the last few milliseconds pass in turns of the event loop instead.
    wait: function (deadline) {
      return new Promise(function (resolve) {
        var timer = 0;
        function done() {
          clearTimeout(timer);
          wake = soon = null;
          resolve();
        }
        function check() {
          var left = (deadline - day_start) * 1000 - performance.now();
          if (keys.length || left <= 0) return done();
          if (left === Infinity) return;
          if (left >= 4) {
            timer = setTimeout(check, left);
          } else {
            soon = check;
            channel.port2.postMessage(0);
          }
        }
        wake = done;
        check();
      });
    },
    reader_line: function (line, text) {
      if (reader_lines[line].textContent !== text) reader_lines[line].textContent = text;
    }
  };
})();
