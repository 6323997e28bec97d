// Opens the lesson's page in Debian's browsers and drives it as a pupil would: real key presses,
// clicks and taps, in real time. Chromium through playwright-core, Firefox ESR over WebDriver
// BiDi through puppeteer-core, WebKitGTK through its WebDriver and selenium-webdriver; each
// engine's page offers the same few calls, so one test runs in all three.
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { Builder, By, Key } from 'selenium-webdriver';
import { execFileSync, spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { pathToFileURL } from 'node:url';

export const page_file = process.env.BALLISTICS_PAGE;
export const program = process.env.BALLISTICS_PROGRAM;
const page_url = () => pathToFileURL(page_file).href;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const installed = (name) =>
  execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();

export async function launch(options = {}) {
  return chromium.launch({
    executablePath: installed('chromium'),
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    ...options,
  });
}

// The page from file://, as a teacher opens it from a USB stick, once it shows its first picture;
// `hash` ends its address, as in a teacher's link; `init`, a function, runs in the page before
// its own scripts.
export async function open_page(browser, options = {}, hash = '', init = null) {
  return open_address(browser, page_url() + hash, options, init);
}

// The same for a page at another address, as a class's lesson file saved by the page.
export async function open_address(browser, address, options = {}, init = null) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1024 }, ...options });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(address);
  await page.waitForFunction(() => performance.getEntriesByName('first picture').length > 0);
  await page.evaluate(count_pictures);
  return { page, context, errors };
}

// Counts the pictures the program shows, to tell when its screen has settled.
function count_pictures() {
  const show = ballistics_page.show;
  window.shown = { count: 0, last: performance.now() };
  ballistics_page.show = (pixels, ...part) => {
    shown.count += 1;
    shown.last = performance.now();
    show(pixels, ...part);
  };
}

// The reader's lines: 25 text rows and the note.
export function reader_lines(page) {
  return page.$$eval('#reader > div', (lines) => lines.map((l) => l.textContent));
}

// Plays a script of the headless runner's form (key names, "typed text", wait:SECONDS) on the
// page's keyboard in real time, then waits until no picture has come for `quiet` seconds.
// `page` is a Playwright page or an engine page (below): both have `keyboard.press` and `type`.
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

// Plays a trial on the pad from the title scene, each key through `press` (a tap or a click): to
// the menu, the brief statement, then the speed's keys and Enter; and settles once it has flown.
export async function trial_on_pad(page, press, speed_keys) {
  await press(' ');
  await sleep(3500);
  await press('ArrowDown');
  await press('Enter');
  await sleep(1000);
  for (const key of [...speed_keys, 'Enter']) await press(key);
  await sleep(4000);
  await settle(page);
}

export async function settle(page, quiet = 1.5) {
  await page.waitForFunction((q) => performance.now() - shown.last > q * 1000, quiet,
    { timeout: 30000, polling: 100 });
}

// Compares the canvas with a 640 × 350 PNG (base64): every pixel of the PNG must fill its whole
// block of the canvas's whole factors. Runs in the page; returns the factors and the first
// differing pixel, if any.
async function canvas_against([data, recolour]) {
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
  // Each colour 0xRRGGBB of the PNG as the page shows another, as words of RGBA bytes.
  const word = (c) => (0xFF000000 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF)) >>> 0;
  const shown_as = new Map((recolour ?? []).map(([from, to]) => [word(from), word(to)]));
  for (let i = 0; i < want.length; ++i) want[i] = shown_as.get(want[i]) ?? want[i];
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
}

// `recolour`: pairs [0xRRGGBB in the PNG, 0xRRGGBB on the page], for another palette.
export function compare_canvas(page, png, recolour = []) {
  return page.evaluate(canvas_against, [png.toString('base64'), recolour]);
}

// --- One page in any of the three engines --------------------------------------------------
// open(viewport, hash) gives { keyboard: { press(name), type(text) }, evaluate(fn, arg), waitForFunction(fn, arg),
//   click(selector), errors(), close() }, key names as Playwright's.

async function wait_until(evaluate, fn, arg, { timeout = 30000, polling = 100 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    if (await evaluate(fn, arg)) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${fn}`);
    await sleep(polling);
  }
}

async function chromium_engine() {
  const browser = await launch();
  return {
    async open(viewport, hash = '') {
      const { page, context, errors } = await open_page(browser, { viewport }, hash);
      return {
        keyboard: page.keyboard,
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitForFunction: (fn, arg, o) => page.waitForFunction(fn, arg, o),
        click: (selector) => page.click(selector),
        errors: () => errors,
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

async function firefox_engine() {
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath: installed('firefox-esr'),
    headless: true,
  });
  return {
    async open(viewport, hash = '') {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.setViewport(viewport);
      await page.goto(page_url() + hash);
      const evaluate = (fn, arg) => page.evaluate(fn, arg);
      await wait_until(evaluate, () => performance.getEntriesByName('first picture').length > 0);
      await evaluate(count_pictures);
      return {
        // Over BiDi the space bar goes by its character.
        keyboard: {
          press: (name) => page.keyboard.press(name === 'Space' ? ' ' : name),
          type: (text) => page.keyboard.type(text),
        },
        evaluate,
        waitForFunction: (fn, arg, o) => wait_until(evaluate, fn, arg, o),
        click: (selector) => page.click(selector),
        errors: () => errors,
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

function free_port() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// WebKitGTK's MiniBrowser needs a display; tests/web/run.sh gives it a private Xvfb.
async function webkit_engine() {
  const port = await free_port();
  const server = spawn(installed('WebKitWebDriver'), [`--port=${port}`, '--host=127.0.0.1'],
    { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    try {
      if ((await fetch(`${url}/status`)).ok) break;
    } catch (e) {
      if (tries > 100) throw e;
    }
    await sleep(100);
  }
  const names = { Space: ' ', Enter: Key.ENTER, Escape: Key.ESCAPE, ArrowUp: Key.ARROW_UP,
    ArrowDown: Key.ARROW_DOWN, Backspace: Key.BACK_SPACE, Tab: Key.TAB };
  return {
    async open(viewport, hash = '') {
      const driver = await new Builder().usingServer(url).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': {
          binary: execFileSync('sh', ['-c', 'ls /usr/lib/*/webkit2gtk-4.1/MiniBrowser'],
            { encoding: 'utf8' }).trim(),
          args: ['--automation'],
        },
      }).build();
      await driver.manage().window().setRect(viewport);
      await driver.get(page_url() + hash);
      // A function and its argument, run in the page; a promise it returns is waited for.
      const evaluate = (fn, arg) => driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         Promise.resolve((${fn})(arguments[0])).then(done, (e) => done({ error: String(e) }));`,
        arg);
      await wait_until(evaluate, () => performance.getEntriesByName('first picture').length > 0);
      await evaluate(count_pictures);
      const send = (keys) => driver.actions().sendKeys(keys).perform();
      return {
        keyboard: { press: (name) => send(names[name]), type: (text) => send(text) },
        evaluate,
        waitForFunction: (fn, arg, o) => wait_until(evaluate, fn, arg, o),
        click: async (selector) => (await driver.findElement(By.css(selector))).click(),
        errors: () => [],
        close: () => driver.quit(),
      };
    },
    close: async () => server.kill(),
  };
}

export const engines = { chromium: chromium_engine, firefox: firefox_engine, webkit: webkit_engine };
