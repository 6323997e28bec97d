// Opens the lesson's page in Debian's chromium and drives it as a pupil would: real key presses
// and taps, in real time.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';

export const page_file = process.env.BALLISTICS_PAGE;
export const program = process.env.BALLISTICS_PROGRAM;

export async function launch(options = {}) {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  return chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    ...options,
  });
}

// The page from file://, as a teacher opens it from a USB stick, once it shows its first picture.
export async function open_page(browser, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1024 }, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(pathToFileURL(page_file).href);
  await page.waitForFunction(() => performance.getEntriesByName('first picture').length > 0);
  // Counts the pictures the program shows, to tell when its screen has settled.
  await page.evaluate(() => {
    const show = ballistics_page.show;
    window.shown = { count: 0, last: performance.now() };
    ballistics_page.show = (pixels, ...part) => {
      shown.count += 1;
      shown.last = performance.now();
      show(pixels, ...part);
    };
  });
  return { page, context, errors };
}

// The reader's lines: 25 text rows and the note.
export function reader_lines(page) {
  return page.$$eval('#reader > div', (lines) => lines.map((l) => l.textContent));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Plays a script of the headless runner's form (key names, "typed text", wait:SECONDS) on the
// page's keyboard in real time, then waits until no picture has come for `quiet` seconds.
export async function play(page, script, quiet = 1.5) {
  const names = { space: 'Space', enter: 'Enter', esc: 'Escape', up: 'ArrowUp', down: 'ArrowDown',
    backspace: 'Backspace' };
  for (const token of script.match(/"[^"]*"|\S+/g) ?? []) {
    if (token.startsWith('"')) await page.keyboard.type(token.slice(1, -1));
    else if (token.toLowerCase().startsWith('wait:')) await sleep(Number(token.slice(5)) * 1000);
    else await page.keyboard.press(names[token.toLowerCase()]);
  }
  await settle(page, quiet);
}

export async function settle(page, quiet = 1.5) {
  await page.waitForFunction((q) => performance.now() - shown.last > q * 1000, quiet,
    { timeout: 30000, polling: 100 });
}

// Compares the canvas with a 640 × 350 PNG: every pixel of the PNG must fill its whole block of
// the canvas's whole factors. Returns the factors and the first differing pixel, if any.
export function compare_canvas(page, png) {
  return page.evaluate(async (data) => {
    const picture = document.getElementById('picture');
    const across = picture.width / 640, down = picture.height / 350;
    const reference = new Image();
    reference.src = 'data:image/png;base64,' + data;
    await reference.decode();
    const c = document.createElement('canvas');
    c.width = 640;
    c.height = 350;
    const cx = c.getContext('2d');
    cx.drawImage(reference, 0, 0);
    const want = new Uint32Array(cx.getImageData(0, 0, 640, 350).data.buffer);
    const got = new Uint32Array(picture.getContext('2d')
      .getImageData(0, 0, picture.width, picture.height).data.buffer);
    let difference = null;
    for (let y = 0; y < picture.height && !difference; ++y)
      for (let x = 0; x < picture.width; ++x) {
        const w = want[Math.floor(y / down) * 640 + Math.floor(x / across)];
        const g = got[y * picture.width + x];
        if (w !== g) {
          difference = { x, y, want: w.toString(16), got: g.toString(16) };
          break;
        }
      }
    return { across, down, difference };
  }, png.toString('base64'));
}
