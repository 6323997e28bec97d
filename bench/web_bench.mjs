// Figures for the web page in headless chromium: first picture, idle CPU at the menu against a
// static page, the pacing of 219 animation steps, and key to picture. Prints, judges nothing.
//   node bench/web_bench.mjs build-web/ballistics.html   (after tests/web: npm ci)
import { readFileSync, readdirSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

process.env.BALLISTICS_PAGE = resolve(process.argv[2] ?? 'build-web/ballistics.html');
const { launch, open_page, play } = await import('../tests/web/page.mjs');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const ticks_per_second = 100;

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
    for (let p = pid; p && p !== '0' && p !== '1'; p = parent.get(p))
      if (p === String(process.pid)) return true;
    return false;
  };
  let total = 0;
  for (const [pid, seconds] of cpu) if (pid !== String(process.pid) && mine(pid)) total += seconds;
  return total;
}

async function idle_share(browser, url_or_page, seconds) {
  let context, page;
  if (typeof url_or_page === 'string') {
    context = await browser.newContext({ viewport: { width: 1280, height: 1024 } });
    page = await context.newPage();
    await page.goto(url_or_page);
  } else {
    ({ context, page } = url_or_page);
  }
  await sleep(2000);
  const before = browser_cpu();
  await sleep(seconds * 1000);
  const share = (browser_cpu() - before) / seconds * 100;
  await context.close();
  return share;
}

const browser = await launch();
const work = mkdtempSync(join(tmpdir(), 'ballistics-bench-'));
try {
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const { page, context } = await open_page(browser);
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
  const lesson = await open_page(browser);
  await play(lesson.page, 'Space wait:3.5', 0.5);
  const menu_share = await idle_share(browser, lesson, seconds);
  console.log(`idle CPU, all of chromium over ${seconds} s: static page ${still_share.toFixed(2)} %, ` +
    `the menu ${menu_share.toFixed(2)} % of one core (${(menu_share - still_share).toFixed(2)} above)`);

  const flights = [];
  for (let i = 0; i < 5; ++i) {
    const { page, context } = await open_page(browser);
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

  const { page, context } = await open_page(browser);
  await play(page, 'Space wait:3.5', 0.5);
  await page.evaluate(() => {
    window.latency = { pressed: 0, times: [] };
    addEventListener('keydown', (e) => { latency.pressed = e.timeStamp; }, true);
    const show = ballistics_page.show;
    // A frame callback asked for after the page's own runs once that frame has been drawn.
    ballistics_page.show = (pixels, ...part) => {
      show(pixels, ...part);
      requestAnimationFrame(() => latency.times.push(performance.now() - latency.pressed));
    };
  });
  for (let i = 0; i < 50; ++i) {
    await page.keyboard.press('ArrowDown');
    await sleep(120);
  }
  const lags = await page.evaluate(() => latency.times);
  await context.close();
  console.log(`key to picture: median ${median(lags).toFixed(1)} ms, at most ` +
    `${Math.max(...lags).toFixed(1)} ms over ${lags.length} presses (one frame: 16.7 ms)`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
