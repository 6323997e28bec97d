// The floor pages web_bench.mjs measures the lesson's page against: each does the least work
// that gives the same pictures' worth, in a canvas of the lesson's own size and CSS size, and
// none has more than the canvas and a line of text. `size` is the lesson's canvas:
// { w, h, css_w, css_h }.

function page(size, script, style = '') {
  return '<!doctype html><body style="margin:0;background:#000;color:#ddd">' +
    `<canvas id="c" width="${size.w}" height="${size.h}" ` +
    `style="width:${size.css_w}px;height:${size.css_h}px;${style}"></canvas>` +
    `<p>Экран Снимок Клавиши</p><script>var c = document.getElementById("c")` +
    `.getContext("2d", { alpha: false }); c.fillRect(0, 0, ${size.w}, ${size.h});${script}` +
    '</script></body>';
}

// A key draws a box at once, in its keydown: `box` [x, y, w, h] of canvas pixels, after running
// `first`; a measurement hears of it through `floor_drawn`, if it set one.
const draws_on_keydown = (box, first = '') =>
  `var keys = 0; addEventListener("keydown", function (e) { e.preventDefault(); ${first}` +
  `c.fillStyle = ++keys % 2 ? "#a0a" : "#0aa"; c.fillRect(${box.join(', ')});` +
  'if (window.floor_drawn) floor_drawn(); });';

// Still until a key, which draws a box of a menu line's size (20 characters, one row of the
// lesson's picture), as ↓ at the menu changes two lines: the floor of the menu's and the title
// scene's CPU and of a key's picture there.
const still_box = (size) => {
  const w = 20 * 8 * size.w / 640, h = 14 * size.h / 350;
  return [w, h, w, h];
};
export const still_page = (size) => page(size, draws_on_keydown(still_box(size)));

// The still page whose box, where the title scene's lamps are, changes once a second as a lamp
// goes out and the next one lights: the least a page can do to show the title's pictures.
export const lamps_page = (size) => {
  const across = size.w / 640, down = size.h / 350;
  const box = [525 * across, 42 * down, 7 * across, 42 * down];
  return page(size, draws_on_keydown(still_box(size)) + 'var lamp = 0; setInterval(function () {' +
    `c.fillStyle = ++lamp % 2 ? "#a00" : "#aa0"; c.fillRect(${box.join(', ')}); }, 1000);`);
};

// Draws its whole canvas in its first animation frame and marks it as the lesson marks its own.
export const first_picture_page = (size) => page(size,
  'requestAnimationFrame(function () { c.fillStyle = "#0aa";' +
  `c.fillRect(0, 0, ${size.w}, ${size.h}); performance.mark("first picture"); });`);

// Changes, in each animation frame, the boxes the lesson's flight changed in its frame of the
// same number, `frames` (from changed_boxes below), over and over; a key ends that and draws the
// whole canvas, as Space in the flight ends it and shows the menu, and Enter starts it again, as
// Enter at the menu starts a flight.
export const boxes_page = (size, frames) => page(size,
  `var frames = ${JSON.stringify(frames)}, f = 0, ended = false;` +
  'function frame() { if (ended) return; var boxes = frames[f % frames.length];' +
  'c.fillStyle = f % 2 ? "#a0a" : "#0aa";' +
  'for (var i = 0; i < boxes.length; ++i) c.fillRect(boxes[i][0], boxes[i][1], boxes[i][2], boxes[i][3]);' +
  '++f; requestAnimationFrame(frame); } requestAnimationFrame(frame);' +
  draws_on_keydown([0, 0, size.w, size.h], 'if (e.key === "Enter") { if (ended) {' +
    'ended = false; requestAnimationFrame(frame); } return; } ended = true;'));

// The least page that shows the flight's changes, whatever canvas the lesson has: a canvas of
// the picture's own 640 × 350 pixels, scaled by CSS to the lesson's size without smoothing,
// that puts in each animation frame the boxes the lesson's flight changed in its frame of the
// same number (`frames`, in the lesson's canvas pixels, brought to the picture's), each with
// one putImageData, over and over; its keys as the boxes page's. It also notes its frames'
// times in `floor_frames`, for the throttled runs.
export const least_page = (size, frames) => {
  const across = size.w / 640, down = size.h / 350;
  const picture_boxes = frames.map((boxes) => boxes.map(([x, y, w, h]) => {
    const x0 = Math.floor(x / across), y0 = Math.floor(y / down);
    return [x0, y0, Math.ceil((x + w) / across) - x0, Math.ceil((y + h) / down) - y0];
  }));
  const small = Object.assign({}, size, { w: 640, h: 350 });
  return page(small,
    `var frames = ${JSON.stringify(picture_boxes)}, f = 0, ended = false; window.floor_frames = [];` +
    'function frame(now) { floor_frames.push(now); if (ended) return; var boxes = frames[f % frames.length];' +
    'var word = f % 2 ? 0xFFAA00AA : 0xFFAAAA00;' +
    'for (var i = 0; i < boxes.length; ++i) { var b = boxes[i], part = c.createImageData(b[2], b[3]);' +
    'new Uint32Array(part.data.buffer).fill(word); c.putImageData(part, b[0], b[1]); }' +
    '++f; requestAnimationFrame(frame); } requestAnimationFrame(frame);' +
    draws_on_keydown([0, 0, 640, 350], 'if (e.key === "Enter") { if (ended) {' +
      'ended = false; requestAnimationFrame(frame); } return; } ended = true;'),
    'image-rendering:pixelated');
};

// Runs in the lesson's page: from now on reads the canvas back in every animation frame and notes
// what changed since the frame before, as boxes [x, y, w, h] of canvas pixels, one for each
// group of changed pixels no more than a cell apart, in `changes.frames` with the frames' times.
// Reading the canvas back is dear, so this runs on a load of its own that nothing else times.
export function changed_boxes() {
  const canvas = document.getElementById('picture'), context = canvas.getContext('2d');
  const w = canvas.width, h = canvas.height, cell = 16;
  const across = Math.ceil(w / cell), down = Math.ceil(h / cell);
  window.changes = { frames: [], times: [], stop: false };
  let last = null;
  function frame(now) {
    const pixels = new Uint32Array(context.getImageData(0, 0, w, h).data.buffer);
    if (last) {
      // The changed pixels' extent in each cell, then the cells joined with their neighbours.
      const extent = new Map();
      for (let y = 0; y < h; ++y)
        for (let x = y * w, end = x + w; x < end; ++x) {
          if (pixels[x] === last[x]) continue;
          const px = x - y * w, key = Math.floor(y / cell) * across + Math.floor(px / cell);
          const e = extent.get(key);
          if (!e) extent.set(key, [px, y, px, y]);
          else {
            e[0] = Math.min(e[0], px);
            e[2] = Math.max(e[2], px);
            e[3] = y;
          }
        }
      const boxes = [];
      for (const start of extent.keys()) {
        if (!extent.has(start)) continue;
        const box = [Infinity, Infinity, -1, -1], todo = [start];
        while (todo.length) {
          const key = todo.pop(), e = extent.get(key);
          if (!e) continue;
          extent.delete(key);
          box[0] = Math.min(box[0], e[0]);
          box[1] = Math.min(box[1], e[1]);
          box[2] = Math.max(box[2], e[2]);
          box[3] = Math.max(box[3], e[3]);
          const cx = key % across, cy = Math.floor(key / across);
          for (let dy = -1; dy <= 1; ++dy)
            for (let dx = -1; dx <= 1; ++dx) {
              const nx = cx + dx, ny = cy + dy;
              if (nx >= 0 && nx < across && ny >= 0 && ny < down) todo.push(ny * across + nx);
            }
        }
        boxes.push([box[0], box[1], box[2] - box[0] + 1, box[3] - box[1] + 1]);
      }
      changes.frames.push(boxes);
      changes.times.push(now);
    }
    last = pixels;
    if (!changes.stop) requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
}
