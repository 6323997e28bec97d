// Figures for the web page in Debian's chromium, each beside a floor page measured in turns with
// it in the same run (web_floors.mjs): first picture, CPU of all of chromium's processes at the
// menu and in the title scene against a still page and during the flight against a page that
// changes, frame by frame, the boxes the lesson's flight changes, the pacing of 219 animation
// steps, and key to picture. With an X server in DISPLAY chromium runs in a window there, as a
// pupil's does, and a key's picture is also timed until it reaches the X server; without one it
// runs headless. Then the flight again under chromium's CPU throttling, as a slow tablet runs it.
// Prints, judges nothing.
//   node bench/web_bench.mjs build-web/ballistics.html [PART...]   (after tests/web: npm ci)
// PARTs: first, menu, scenes, pacing, throttled; all unless given.
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath, pathToFileURL } from 'node:url';
import {
  boxes_page, changed_boxes, first_picture_page, lamps_page, least_page, still_page,
} from './web_floors.mjs';
import {
  differences, in_turns, load_range, median, ratios, signed_spread, spread, union, union_size,
} from './web_figures.mjs';

process.env.BALLISTICS_PAGE = resolve(process.argv[2] ?? 'build-web/ballistics.html');
const { launch, open_page, play, settle } = await import('../tests/web/page.mjs');

const parts = ['first', 'menu', 'scenes', 'pacing', 'throttled'];
const asked = process.argv.slice(3);
for (const part of asked) if (!parts.includes(part)) throw new Error(`web_bench: no part ${part}`);
const runs = (part) => !asked.length || asked.includes(part);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const rounds = Number(process.env.BALLISTICS_BENCH_ROUNDS) || 5;
const frame_ms = 1000 / 60;

const here = dirname(fileURLToPath(import.meta.url));
const headed = Boolean(process.env.DISPLAY);
// Processes below this one that are not the browser's.
const not_browser = new Set();

// The CPU seconds, to the nanosecond, of each thread of every process below this one, the
// browser and all its helpers, by thread id.
function browser_threads() {
  const parent = new Map();
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    } catch { /* gone meanwhile */ }
  }
  const mine = (pid) => {
    for (let p = pid; p && p !== '0' && p !== '1'; p = parent.get(p)) {
      if (not_browser.has(p)) return false;
      if (p === String(process.pid)) return true;
    }
    return false;
  };
  const threads = new Map();
  for (const pid of parent.keys()) {
    if (pid === String(process.pid) || !mine(pid)) continue;
    try {
      for (const task of readdirSync(`/proc/${pid}/task`))
        threads.set(task, Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]) / 1e9);
    } catch { /* gone meanwhile */ }
  }
  return threads;
}

// The CPU seconds the browser's threads took since `before` (from browser_threads): a thread
// born since counts whole, one that ended since loses only its last moments.
function browser_cpu_since(before) {
  let total = 0;
  for (const [task, seconds] of browser_threads()) total += seconds - (before.get(task) ?? 0);
  return total;
}

// CPU seconds of the X server, whose pid bench/run.sh gives, to the nanosecond; 0 without it.
function x_server_cpu() {
  const pid = process.env.BALLISTICS_X_SERVER;
  if (!pid) return 0;
  let total = 0;
  for (const task of readdirSync(`/proc/${pid}/task`))
    total += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]) / 1e9;
  return total;
}
const x_counted = Boolean(process.env.BALLISTICS_X_SERVER);

// What reaches the X server, from bench/web_x.py: [wall-clock ms, x, y, w, h].
const damages = [];
let watcher = null, key_pressed = null;
if (headed) {
  watcher = spawn('python3', [join(here, 'web_x.py')], { stdio: ['pipe', 'pipe', 'inherit'] });
  not_browser.add(String(watcher.pid));
  const lines = createInterface({ input: watcher.stdout });
  await new Promise((ready) => lines.on('line', (line) => {
    if (line === 'ready') return ready();
    const [t, ...area] = line.split(' ').map(Number);
    if (line.startsWith('key ')) key_pressed(Number(line.slice(4)) * 1000);
    else damages.push([t * 1000, ...area]);
  }));
}

// Presses a key on the X server, as a keyboard does (an X keysym's name); gives the wall-clock
// ms it was pressed at.
function press_on_x(name) {
  return new Promise((resolve) => {
    key_pressed = resolve;
    watcher.stdin.write(`key ${name}\n`);
  });
}

// The pictures on the X server between two wall-clock times, one a frame: reports less than
// 4 ms apart are one frame's. Each as { at: the first report's time, area: their union }.
function x_frames(start, end) {
  const frames = [];
  let last = -Infinity;
  for (const [t, ...area] of damages) {
    if (t < start || t > end) continue;
    if (t - last > 4) frames.push({ at: t, areas: [] });
    frames.at(-1).areas.push(area);
    last = t;
  }
  return frames.map(({ at, areas }) => ({ at, area: union(areas) }));
}

// The share of one core over a stretch, starting `after` ms from now: chromium's, the X
// server's, and the frames that reached the X server meanwhile.
async function share_over(seconds, after = 0) {
  await sleep(after);
  const before = browser_threads(), x_before = x_server_cpu(), start = performance.now();
  const wall = Date.now();
  await sleep(seconds * 1000);
  const length = (performance.now() - start) / 1000;
  return {
    cpu: browser_cpu_since(before) / length * 100,
    x: (x_server_cpu() - x_before) / length * 100,
    frames: x_frames(wall, Date.now()).map((f) => f.area),
  };
}

// In a window the page is as large as the window leaves it, as a pupil's is.
const page_options = headed ? { viewport: null } : {};

async function open_floor(url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1024 }, ...page_options });
  const page = await context.newPage();
  await page.goto(url);
  return { context, page };
}

// Times a key's picture, in the lesson and in a floor page alike: from the keydown event to the
// end of the first animation frame callback after the page has drawn what the key changed, the
// lesson when it is next shown a picture, a floor page when its keydown has drawn (it calls
// `floor_drawn`). The frame callback asked for then runs after the page's own in that frame.
function watch_keys() {
  window.key_watch = { pressed: 0, drawn: 0 };
  addEventListener('keydown', (e) => {
    key_watch.pressed = e.timeStamp;
    key_watch.drawn = 0;
  }, true);
  let asked = false;
  window.floor_drawn = () => {
    if (!key_watch.pressed || key_watch.drawn || asked) return;
    asked = true;
    requestAnimationFrame(() => {
      asked = false;
      key_watch.drawn = performance.now();
    });
  };
  if (window.ballistics_page) {
    const show = ballistics_page.show;
    ballistics_page.show = (...picture) => {
      show(...picture);
      floor_drawn();
    };
  }
}

// Runs in the page at a trial's prompt: notes when the flight's first picture is drawn, when
// "промазал" (row 1, columns 71 to 78) is, and the times of every animation frame.
function watch_flight() {
  const show = ballistics_page.show;
  window.flight = { start: 0, verdict: 0, frames: [] };
  ballistics_page.show = (pixels, ...part) => {
    const t = performance.now();
    if (!flight.start) flight.start = t;
    for (let y = 0; y < 14 && !flight.verdict; ++y)
      for (let x = 560; x < 624; ++x) if (pixels[y * 640 + x]) { flight.verdict = t; break; }
    show(pixels, ...part);
  };
  const frame = (t) => {
    flight.frames.push(t);
    if (!flight.verdict) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

// Presses `key` (Playwright's name) and gives the times, in ms, from its keydown to the frame
// that draws it.
async function time_key(page, key) {
  await page.keyboard.press(key);
  await page.waitForFunction(() => key_watch.drawn > 0, null, { timeout: 5000, polling: 20 });
  return page.evaluate(() => key_watch.drawn - key_watch.pressed);
}

// Presses `key` (an X keysym's name) on the X server and gives the times, in ms, from the press
// and from its keydown event to the first picture that reaches the X server after the frame
// that draws it, and that picture's union. Where the page animates, a frame drawn before the key
// may still be on its way then: `covers` [w, h] asks for the first picture at least that large.
async function time_key_on_x(page, key, covers = [0, 0]) {
  const pressed = await press_on_x(key);
  await page.waitForFunction(() => key_watch.drawn > 0, null, { timeout: 5000, polling: 20 });
  const { keydown, drawn } = await page.evaluate(() => ({
    keydown: performance.timeOrigin + key_watch.pressed, drawn: performance.timeOrigin + key_watch.drawn }));
  await sleep(100);
  const reached = x_frames(drawn, Infinity).find(({ area }) => area[2] >= covers[0] && area[3] >= covers[1]);
  if (!reached) return { from_x: NaN, from_keydown: NaN, area: null };
  return { from_x: reached.at - pressed, from_keydown: reached.at - keydown, area: reached.area };
}

// Times `count` presses of Space on the X server, each after `ready(j)` has brought the page to
// where it is pressed (`covers` as above).
async function spaces_on_x(page, count, ready, covers) {
  const keys = [];
  for (let j = 0; j < count; ++j) {
    await ready(j);
    keys.push(await time_key_on_x(page, 'space', covers));
  }
  return keys;
}

// A round's key figure: the medians of its presses' times, and all their frames.
function key_medians(keys) {
  const of = (from) => median(keys.map((k) => k[from]).filter((t) => !Number.isNaN(t)));
  return { from_x: of('from_x'), from_keydown: of('from_keydown'), areas: keys.map((k) => k.area) };
}

// Until the page has shown its next picture, as the title scene's next lamp.
async function next_picture(page) {
  const count = await page.evaluate(() => shown.count);
  await page.waitForFunction((n) => shown.count > n, count, { polling: 10 });
}

// The presses of ↓ at the menu, each given time to settle; the median of their times.
async function menu_keys(page, presses) {
  const times = [];
  for (let i = 0; i < presses; ++i) {
    times.push(await time_key(page, 'ArrowDown'));
    await sleep(120);
  }
  return median(times);
}

const browser = await launch(headed ? { headless: false, args: ['--disable-gpu', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--window-size=1280,1024'] } : {});
const work = mkdtempSync(join(tmpdir(), 'ballistics-bench-'));
const floor_url = (name, html) => {
  writeFileSync(join(work, name), html);
  return pathToFileURL(join(work, name)).href;
};
try {
  // One load of its own learns the canvas's size and what the flight changes frame by frame,
  // over the stretch the flight's CPU is measured on, from 0.3 s to 2.0 s after Enter.
  const sizing = await open_page(browser, page_options);
  const size = await sizing.page.evaluate(() => {
    const c = document.getElementById('picture');
    return { w: c.width, h: c.height, css_w: c.clientWidth, css_h: c.clientHeight };
  });
  await play(sizing.page, 'Space wait:3.5', 0.5);
  await sizing.page.keyboard.press('Enter');
  await sizing.page.evaluate(changed_boxes);
  await sleep(2000);
  const trace = await sizing.page.evaluate(() => {
    changes.stop = true;
    const from = changes.times[0] + 300;
    return changes.frames.filter((_, i) => changes.times[i] >= from && changes.times[i] < from + 1700);
  });
  await sizing.context.close();
  const changing = trace.filter((boxes) => boxes.length).length;
  if (!changing) throw new Error('web_bench: the flight changed nothing in the canvas #picture');
  const canvas_size = `canvas ${size.w} × ${size.h}, shown at ${size.css_w} × ${size.css_h}`;
  const still_url = floor_url('still.html', still_page(size));
  const boxes_url = floor_url('boxes.html', boxes_page(size, trace));
  const least_url = floor_url('least.html', least_page(size, trace));
  const lamps_url = floor_url('lamps.html', lamps_page(size));

  if (runs('first')) {

  const first_url = floor_url('first.html', first_picture_page(size));
  const first_mark = (page) =>
    page.evaluate(() => performance.getEntriesByName('first picture')[0].startTime);
  const first = await in_turns(rounds, {
    lesson: async () => {
      const { page, context } = await open_page(browser, page_options);
      const ms = await first_mark(page);
      await context.close();
      return { ms };
    },
    floor: async () => {
      const { page, context } = await open_floor(first_url);
      await page.waitForFunction(() => performance.getEntriesByName('first picture').length > 0);
      const ms = await first_mark(page);
      await context.close();
      return { ms };
    },
  });
  console.log(`first picture after load: ${spread(ratios(first.lesson.ms, first.floor.ms))} × a page ` +
    `that draws its canvas at load; the lesson ${spread(first.lesson.ms, 0, ' ms')}, the floor ` +
    `${spread(first.floor.ms, 0, ' ms')}; ${load_range(first.loads)}`);

  // At the menu, against the still page, both idle; then presses of ↓, against the still page's
  // drawing on keydown.
  }

  if (runs('menu')) {
  const idle_seconds = 6, presses = 10;
  const idle = await in_turns(rounds, {
    lesson: async () => {
      const { page, context } = await open_page(browser, page_options);
      await play(page, 'Space wait:3.5', 0.5);
      const { cpu } = await share_over(idle_seconds, 1000);
      await page.evaluate(watch_keys);
      const key = await menu_keys(page, presses);
      await context.close();
      return { cpu, key };
    },
    floor: async () => {
      const { page, context } = await open_floor(still_url);
      const { cpu } = await share_over(idle_seconds, 1000);
      await page.evaluate(watch_keys);
      const key = await menu_keys(page, presses);
      await context.close();
      return { cpu, key };
    },
  });
  console.log(`the menu, all of chromium over ${idle_seconds} s: ` +
    `${signed_spread(differences(idle.lesson.cpu, idle.floor.cpu))} points of one core above the ` +
    `still page; the menu ${spread(idle.lesson.cpu, 2, ' %')}, the still page ` +
    `${spread(idle.floor.cpu, 2, ' %')}; ${load_range(idle.loads)}`);
  console.log(`key to picture at the idle menu, until the page's script has drawn it: ` +
    `${signed_spread(differences(idle.lesson.key, idle.floor.key), 1, ' ms')} over the still page ` +
    `drawing on keydown; the lesson ${spread(idle.lesson.key, 1, ' ms')}, the floor ` +
    `${spread(idle.floor.key, 1, ' ms')} (medians of ${presses} presses a round); ${load_range(idle.loads)}`);

  }

  if (runs('scenes')) {
  // The title scene against the still page; the flight against the boxes page and the least page. Space in the
  // title scene changes a lamp at once; Space in the flight ends it, back to the menu; each timed
  // as Space on the still page and on the boxes page while they animate.
  // Each round's key figures are the medians of three presses: the title scene's in loads of
  // their own, each between two of the lamps' changes, the flight's in three flights.
  const spaces = 3;
  // Space in the flight changes the whole screen, on the boxes page the whole canvas: the first
  // picture nearly as large as the canvas on the screen is the key's (the menu differs from the
  // flight's last picture everywhere but in its top rows).
  const whole_canvas = [Math.floor(size.css_w * 0.9), Math.floor(size.css_h * 0.9)];
  // Between 300 and 600 ms, a little more for each press, so that presses fall at all times of
  // the browser's frames.
  const pause = (k) => sleep(300 + (k * 137) % 300);
  const title_space = (page, k) => spaces_on_x(page, 1, async () => {
    await next_picture(page);
    await pause(k);
  });
  const scenes = await in_turns(rounds, {
    lesson: async (i) => {
      const { page, context } = await open_page(browser, page_options);
      const title = await share_over(6, 1000);
      await page.evaluate(watch_keys);
      const title_keys = [];
      if (headed) title_keys.push(...await title_space(page, i * spaces));
      else await page.keyboard.press('Space');
      await play(page, 'wait:3.5', 0.5);
      await page.keyboard.press('Enter');
      const flight = await share_over(1.7, 300);
      let flight_key = null;
      if (headed) {
        await settle(page, 0.5);
        // The hit waits for Space, back to the menu; then flights to press Space in.
        await play(page, 'Space', 0.5);
        flight_key = key_medians(await spaces_on_x(page, spaces, async (j) => {
          if (j) await settle(page, 0.3);
          await page.keyboard.press('Enter');
          await sleep(400);
          await pause(i * spaces + j);
        }, whole_canvas));
      }
      await context.close();
      for (let j = 1; headed && j < spaces; ++j) {
        const again = await open_page(browser, page_options);
        await again.page.evaluate(watch_keys);
        title_keys.push(...await title_space(again.page, i * spaces + j));
        await again.context.close();
      }
      const title_key = headed && key_medians(title_keys);
      return { title: title.cpu, title_key, flight: flight.cpu, flight_x: flight.x, flight_frames: flight.frames, flight_key };
    },
    still: async (i) => {
      const { page, context } = await open_floor(still_url);
      const still = await share_over(6, 1000);
      await page.evaluate(watch_keys);
      const title_key = headed &&
        key_medians(await spaces_on_x(page, spaces, (j) => pause(i * spaces + j)));
      await context.close();
      return { title: still.cpu, title_key };
    },
    lamps: async () => {
      const { context } = await open_floor(lamps_url);
      const lamps = await share_over(6, 1000);
      await context.close();
      return { title: lamps.cpu };
    },
    boxes: async (i) => {
      const { page, context } = await open_floor(boxes_url);
      const flight = await share_over(1.7, 1000);
      await page.evaluate(watch_keys);
      const flight_key = headed && key_medians(await spaces_on_x(page, spaces, async (j) => {
        if (j) await page.keyboard.press('Enter');
        await sleep(400);
        await pause(i * spaces + j);
      }, whole_canvas));
      await context.close();
      return { flight: flight.cpu, flight_x: flight.x, flight_frames: flight.frames, flight_key };
    },
    least: async () => {
      const { context } = await open_floor(least_url);
      const flight = await share_over(1.7, 1000);
      await context.close();
      return { flight: flight.cpu, flight_x: flight.x, flight_frames: flight.frames };
    },
  });
  const { lesson, still, lamps, boxes, least } = scenes;
  console.log(`the title scene, all of chromium over 6 s: ` +
    `${signed_spread(differences(lesson.title, still.title))} points of one core above the still page, ` +
    `${signed_spread(differences(lesson.title, lamps.title))} above the page changing the lamps' box ` +
    `once a second; the title scene ${spread(lesson.title, 2, ' %')}, the still page ` +
    `${spread(still.title, 2, ' %')}, the lamps' page ${spread(lamps.title, 2, ' %')}; ` +
    `${load_range(scenes.loads)}`);
  console.log(`the flight, all of chromium over 1.7 s: ${spread(ratios(lesson.flight, boxes.flight))} × the ` +
    `floor changing the flight's boxes; the flight ${spread(lesson.flight, 1, ' %')}, the floor ` +
    `${spread(boxes.flight, 1, ' %')} of one core; ${load_range(scenes.loads)}`);
  console.log(`  ${spread(ratios(lesson.flight, least.flight))} × the least page: a 640 × 350 canvas scaled ` +
    `by CSS (pixelated) putting the same boxes; the least page ${spread(least.flight, 1, ' %')}`);
  console.log(`  a frame changes in the canvas (${canvas_size}): ${union_size(trace.map((f) => union(f)))}, ` +
    `the union of the lesson's changed pixels and of the floor's boxes alike (median of the ${changing} ` +
    `frames of ${trace.length} that change)`);
  if (headed)
    console.log(`  and reaches the X server as: the flight ${union_size(lesson.flight_frames.flat())}, the ` +
      `floor ${union_size(boxes.flight_frames.flat())}, the least page ` +
      `${union_size(least.flight_frames.flat())} (median union a frame, in the window)`);
  if (x_counted)
    console.log(`  the X server meanwhile: the flight ${spread(lesson.flight_x, 2, ' %')}, the floor ` +
      `${spread(boxes.flight_x, 2, ' %')}, the least page ${spread(least.flight_x, 2, ' %')} of one core`);
  if (headed) {
    // The median frame and the largest, by their area.
    const frame_sizes = (areas) => {
      const seen = areas.filter(Boolean).sort((a, b) => a[2] * a[3] - b[2] * b[3]);
      return `${union_size([seen[Math.floor(seen.length / 2)]])}, at most ${union_size([seen.at(-1)])}`;
    };
    const frames = (a, b) => signed_spread(differences(a, b).map((d) => d / frame_ms), 2, ' frames');
    const each = (keys, from) => keys.map((k) => k[from]);
    for (const [scene, key, floor, floor_name] of [
      ['the title scene', lesson.title_key, still.title_key, 'the still page'],
      ['the flight', lesson.flight_key, boxes.flight_key, 'the boxes page']]) {
      console.log(`key to pixels on the X server in ${scene}, from the key's press there: ` +
        `${frames(each(key, 'from_x'), each(floor, 'from_x'))} of 16.7 ms over ${floor_name} drawing ` +
        `on keydown; the lesson ${spread(each(key, 'from_x'), 1, ' ms')}, the floor ` +
        `${spread(each(floor, 'from_x'), 1, ' ms')}; ${load_range(scenes.loads)}`);
      console.log(`  from its keydown event: ${frames(each(key, 'from_keydown'), each(floor, 'from_keydown'))}; ` +
        `the lesson ${spread(each(key, 'from_keydown'), 1, ' ms')}, the floor ` +
        `${spread(each(floor, 'from_keydown'), 1, ' ms')}; the key's frame on the X server: the lesson ` +
        `${frame_sizes(each(key, 'areas').flat())}, the floor ${frame_sizes(each(floor, 'areas').flat())}`);
    }
  }

  }

  if (runs('pacing')) {
  // Five trial shots at 12 m/s, from the first picture of the flight to the first with
  // "промазал" in row 1, column 71, which is printed in step 219 and shown as step 220 begins.
  const pacing = await in_turns(rounds, {
    lesson: async () => {
      const { page, context } = await open_page(browser, page_options);
      await play(page, 'Space wait:3.5 Down Enter wait:1 "12"', 0.5);
      await page.evaluate(watch_flight);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => flight.verdict > 0, null, { timeout: 10000 });
      const seconds = await page.evaluate(() => (flight.verdict - flight.start) / 1000);
      await context.close();
      return { seconds };
    },
  });
  const off = pacing.lesson.seconds.map((s) => (s / 2.19 - 1) * 100);
  console.log(`219 animation steps: ${signed_spread(off, 2, ' %')} against 2.19 s; ` +
    `${spread(pacing.lesson.seconds, 4, ' s')}; ${load_range(pacing.loads)}`);
  }

  if (runs('throttled')) {
  // The same trial shot with chromium slowing the page's main thread 4, 6 and 10 times, as a
  // low-end school tablet runs it: the page's animation frames from the first picture of the
  // flight to "промазал", the gaps between them over 25 ms (a frame dropped) and the longest,
  // and the flight's length against 2.19 s; beside it the least page under the same throttling,
  // over as long.
  const throttled_rounds = 3;
  for (const rate of [4, 6, 10]) {
    const throttled = await in_turns(throttled_rounds, {
      lesson: async () => {
        const { page, context } = await open_page(browser, page_options);
        await play(page, 'Space wait:3.5 Down Enter wait:1 "12"', 0.5);
        await page.evaluate(watch_flight);
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate });
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => flight.verdict > 0, null, { timeout: 30000 });
        const { seconds, gaps } = await page.evaluate(() => {
          const times = flight.frames.filter((t) => t >= flight.start && t <= flight.verdict);
          return { seconds: (flight.verdict - flight.start) / 1000, gaps: times.slice(1).map((t, i) => t - times[i]) };
        });
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
        await context.close();
        return { seconds, long: gaps.filter((g) => g > 25).length, longest: Math.max(...gaps) };
      },
      least: async () => {
        const { page, context } = await open_floor(least_url);
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate });
        await sleep(500);
        const from = await page.evaluate(() => floor_frames.length);
        await sleep(2190);
        const gaps = await page.evaluate((n) => floor_frames.slice(n).slice(1).map((t, i) => t - floor_frames[n + i]), from);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
        await context.close();
        return { long: gaps.filter((g) => g > 25).length, longest: Math.max(...gaps) };
      },
    });
    const { lesson, least } = throttled;
    console.log(`the trial's flight at ${rate} × CPU throttling: ${spread(lesson.long, 0)} frames over 25 ms, ` +
      `the longest ${spread(lesson.longest, 1, ' ms')}; the flight ${spread(lesson.seconds, 3, ' s')} ` +
      `(${signed_spread(lesson.seconds.map((s) => (s / 2.19 - 1) * 100), 1, ' %')} against 2.19 s); the least ` +
      `page ${spread(least.long, 0)} frames over 25 ms, the longest ${spread(least.longest, 1, ' ms')} ` +
      `(${throttled_rounds} rounds); ${load_range(throttled.loads)}`);
  }
  }
} finally {
  await browser.close();
  if (watcher) watcher.stdin.end();
  rmSync(work, { recursive: true, force: true });
}
