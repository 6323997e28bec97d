// Figures for the web page in Debian's chromium: first picture, CPU of all of chromium's
// processes at the menu and in the title scene against a still page and during the flight
// against a floor page that changes two boxes a frame in a canvas of the same size, the pacing
// of 219 animation steps, and key to picture. With an X server in DISPLAY chromium runs in a
// window there, as a pupil's does, and a key's picture is also timed until it reaches the X
// server while the page animates; without one it runs headless. Prints, judges nothing.
//   node bench/web_bench.mjs build-web/ballistics.html   (after tests/web: npm ci)
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath, pathToFileURL } from 'node:url';

process.env.BALLISTICS_PAGE = resolve(process.argv[2] ?? 'build-web/ballistics.html');
const { launch, open_page, play } = await import('../tests/web/page.mjs');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const ticks_per_second = 100;

const here = dirname(fileURLToPath(import.meta.url));
const headed = Boolean(process.env.DISPLAY);
// Processes below this one that are not the browser's.
const not_browser = new Set();

// CPU seconds of every process below this one: the browser and all its helpers.
function browser_cpu() {
  const parent = new Map(), cpu = new Map();
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(pid, f[1]);
      cpu.set(pid, (Number(f[11]) + Number(f[12])) / ticks_per_second);
    } catch { /* gone meanwhile */ }
  }
  const mine = (pid) => {
    for (let p = pid; p && p !== '0' && p !== '1'; p = parent.get(p)) {
      if (not_browser.has(p)) return false;
      if (p === String(process.pid)) return true;
    }
    return false;
  };
  let total = 0;
  for (const [pid, seconds] of cpu) if (pid !== String(process.pid) && mine(pid)) total += seconds;
  return total;
}

// In a window the page is as large as the window leaves it, as a pupil's is.
const page_options = headed ? { viewport: null } : {};

async function open_still(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1024 }, ...page_options });
  const page = await context.newPage();
  await page.goto(url);
  return { context, page };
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

// The share of one core over a stretch, starting `after` ms from now; the X server's in `x_shares`.
const x_shares = [];
async function share_over(seconds, after = 0) {
  await sleep(after);
  const before = browser_cpu(), x_before = x_server_cpu(), start = performance.now();
  await sleep(seconds * 1000);
  const length = (performance.now() - start) / 1000;
  x_shares.push((x_server_cpu() - x_before) / length * 100);
  return (browser_cpu() - before) / length * 100;
}

async function idle_share(browser, url_or_page, seconds) {
  const { context } = typeof url_or_page === 'string' ? await open_still(browser, url_or_page) : url_or_page;
  const share = await share_over(seconds, 2000);
  await context.close();
  return share;
}

// The wall-clock times of the pictures that reach the X server, from bench/x_damage.py.
const damages = [];
let watcher = null;
if (headed) {
  watcher = spawn('python3', [join(here, 'x_damage.py')], { stdio: ['pipe', 'pipe', 'inherit'] });
  not_browser.add(String(watcher.pid));
  const lines = createInterface({ input: watcher.stdout });
  await new Promise((ready) => lines.on('line', (line) => {
    if (line === 'ready') ready();
    else damages.push(Number(line) * 1000);
  }));
}

const browser = await launch(headed ? { headless: false, args: ['--disable-gpu', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--window-size=1280,1024'] } : {});
const work = mkdtempSync(join(tmpdir(), 'ballistics-bench-'));
try {
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const { page, context } = await open_page(browser, page_options);
    firsts.push(await page.evaluate(() => performance.getEntriesByName('first picture')[0].startTime));
    await context.close();
  }
  console.log(`first picture after load: median ${median(firsts).toFixed(0)} ms, at most ` +
    `${Math.max(...firsts).toFixed(0)} ms over ${firsts.length} loads`);

  // The static page: a black 4:3 picture with the same buttons' worth of text, and no script.
  const still = join(work, 'still.html');
  writeFileSync(still, '<!doctype html><body style="margin:0;background:#000;color:#ddd">' +
    '<canvas width="1280" height="1050" style="width:1280px;height:960px"></canvas>' +
    '<p>Экран Снимок Клавиши</p></body>');
  const seconds = 10;
  const still_share = await idle_share(browser, pathToFileURL(still).href, seconds);
  const lesson = await open_page(browser, page_options);
  await play(lesson.page, 'Space wait:3.5', 0.5);
  const menu_share = await idle_share(browser, lesson, seconds);
  console.log(`idle CPU, all of chromium over ${seconds} s: static page ${still_share.toFixed(2)} %, ` +
    `the menu ${menu_share.toFixed(2)} % of one core (${(menu_share - still_share).toFixed(2)} above)`);

  // The title scene, lamps changing once a second, against the still page, three times each.
  const titles = [], stills = [];
  for (let i = 0; i < 3; ++i) {
    const title = await open_page(browser, page_options);
    titles.push(await share_over(6, 1500));
    await title.context.close();
    const still_page = await open_still(browser, pathToFileURL(still).href);
    stills.push(await share_over(6, 1500));
    await still_page.context.close();
  }
  const [title_share, still_title] = [median(titles), median(stills)];
  console.log(`title scene, all of chromium over 6 s: ${title_share.toFixed(2)} % of one core, still ` +
    `page ${still_title.toFixed(2)} % (${(title_share - still_title).toFixed(2)} points above; ` +
    `runs ${titles.map((v) => v.toFixed(2)).join(', ')} against ${stills.map((v) => v.toFixed(2)).join(', ')})`);

  // The demonstration's flight against a floor page: a canvas of the lesson's own size in which
  // two small boxes, as many pixels as a flight's frame changes, change every frame.
  const floor = join(work, 'floor.html');
  const sized = await open_page(browser, page_options);
  const size = await sized.page.evaluate(() => {
    const c = document.getElementById('picture');
    return { w: c.width, h: c.height, css_w: c.clientWidth, css_h: c.clientHeight };
  });
  await sized.context.close();
  writeFileSync(floor, '<!doctype html><body style="margin:0;background:#000">' +
    `<canvas id="c" width="${size.w}" height="${size.h}" style="width:${size.css_w}px;height:${size.css_h}px">` +
    '</canvas><script>var c = document.getElementById("c").getContext("2d", { alpha: false }), f = 0;' +
    'function frame() { c.fillStyle = f % 2 ? "#a0a" : "#0aa"; var x = f % 600;' +
    'c.fillRect(100 + x, 100 + (x >> 1), 10, 9); c.fillRect(600 + x, 800, 40, 21); ++f;' +
    'requestAnimationFrame(frame); } requestAnimationFrame(frame);</script></body>');
  const flight_shares = [], floor_shares = [], flight_x = [], floor_x = [];
  for (let i = 0; i < 3; ++i) {
    const run = await open_page(browser, page_options);
    await play(run.page, 'Space wait:3.5', 0.5);
    await run.page.keyboard.press('Enter');
    flight_shares.push(await share_over(1.7, 300));
    flight_x.push(x_shares.at(-1));
    await run.context.close();
    const floor_page = await open_still(browser, pathToFileURL(floor).href);
    floor_shares.push(await share_over(1.7, 1000));
    floor_x.push(x_shares.at(-1));
    await floor_page.context.close();
  }
  const [flight_share, floor_share] = [median(flight_shares), median(floor_shares)];
  console.log(`the flight, all of chromium over 1.7 s: ${flight_share.toFixed(2)} % of one core, floor ` +
    `page ${floor_share.toFixed(2)} %, ${(flight_share / floor_share).toFixed(2)} times the floor ` +
    `(canvas ${size.w} x ${size.h}; runs ${flight_shares.map((v) => v.toFixed(2)).join(', ')} against ` +
    `${floor_shares.map((v) => v.toFixed(2)).join(', ')})`);
  if (x_counted)
    console.log(`  the X server meanwhile: ${median(flight_x).toFixed(2)} % of one core, with the floor page ` +
      `${median(floor_x).toFixed(2)} %`);

  const flights = [];
  for (let i = 0; i < 5; ++i) {
    const { page, context } = await open_page(browser, page_options);
    await play(page, 'Space wait:3.5 Down Enter wait:1 "12"', 0.5);
    // From the first picture of the flight to the first with "промазал" in row 1, column 71,
    // which is printed in step 219 and shown as step 220 begins: 219 steps.
    await page.evaluate(() => {
      const show = ballistics_page.show;
      window.flight = { start: 0, verdict: 0 };
      ballistics_page.show = (pixels, ...part) => {
        const t = performance.now();
        if (!flight.start) flight.start = t;
        for (let y = 0; y < 14 && !flight.verdict; ++y)
          for (let x = 560; x < 624; ++x) if (pixels[y * 640 + x]) { flight.verdict = t; break; }
        show(pixels, ...part);
      };
    });
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => flight.verdict > 0, null, { timeout: 10000 });
    flights.push(await page.evaluate(() => (flight.verdict - flight.start) / 1000));
    await context.close();
  }
  const mean = flights.reduce((a, b) => a + b) / flights.length;
  console.log(`219 animation steps: mean ${mean.toFixed(4)} s (${((mean / 2.19 - 1) * 100).toFixed(2)} %), ` +
    `${Math.min(...flights).toFixed(4)} s to ${Math.max(...flights).toFixed(4)} s over ${flights.length} flights`);

  const { page, context } = await open_page(browser, page_options);
  await play(page, 'Space wait:3.5', 0.5);
  await page.evaluate(() => {
    window.latency = { pressed: 0, times: [] };
    addEventListener('keydown', (e) => { latency.pressed = e.timeStamp; }, true);
    const show = ballistics_page.show;
    // A frame callback asked for after the page's own runs once that frame has been drawn.
    ballistics_page.show = (pixels, ...part) => {
      show(pixels, ...part);
      if (!latency.pressed) return;
      const pressed = latency.pressed;
      latency.pressed = 0;
      requestAnimationFrame(() => latency.times.push(performance.now() - pressed));
    };
  });
  for (let i = 0; i < 50; ++i) {
    await page.keyboard.press('ArrowDown');
    await sleep(120);
  }
  const lags = await page.evaluate(() => latency.times);
  await context.close();
  console.log(`key to picture at the idle menu, until the page's script has drawn it: median ` +
    `${median(lags).toFixed(1)} ms, at most ${Math.max(...lags).toFixed(1)} ms over ${lags.length} presses`);

  if (headed) {
    // While the page animates: Space in the title scene, which changes a lamp at once, and
    // Space in the flight, which ends it; from the keydown event to the first picture that
    // reaches the X server after the page has drawn the key's.
    const on_x = { title: [], flight: [] };
    const hook = () => {
      window.key_picture = { pressed: 0, drawn: 0 };
      addEventListener('keydown', (e) => { key_picture.pressed = performance.timeOrigin + e.timeStamp; }, true);
      const show = ballistics_page.show;
      ballistics_page.show = (pixels, ...part) => {
        show(pixels, ...part);
        if (!key_picture.pressed || key_picture.drawn) return;
        requestAnimationFrame(() => { key_picture.drawn = performance.timeOrigin + performance.now(); });
      };
    };
    const measure = async (page, into) => {
      await page.evaluate(hook);
      await page.keyboard.press('Space');
      await page.waitForFunction(() => key_picture.drawn > 0, null, { timeout: 5000 });
      await sleep(100);
      const { pressed, drawn } = await page.evaluate(() => key_picture);
      const reached = damages.find((t) => t > drawn);
      if (reached !== undefined) into.push(reached - pressed);
    };
    for (let i = 0; i < 8; ++i) {
      const { page, context } = await open_page(browser, page_options);
      await sleep(700 + (i * 137) % 300);
      await measure(page, on_x.title);
      await play(page, 'wait:3.5', 0.5);
      await page.keyboard.press('Enter');
      await sleep(700 + (i * 137) % 300);
      await measure(page, on_x.flight);
      await context.close();
    }
    for (const [scene, times] of Object.entries(on_x))
      console.log(`key to pixels on the X server in the ${scene === 'title' ? 'title scene' : 'flight'}: ` +
        `median ${median(times).toFixed(1)} ms, at most ${Math.max(...times).toFixed(1)} ms over ` +
        `${times.length} presses (one frame: 16.7 ms)`);
  }
} finally {
  await browser.close();
  if (watcher) watcher.stdin.end();
  rmSync(work, { recursive: true, force: true });
}
