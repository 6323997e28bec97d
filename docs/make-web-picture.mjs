// The picture of the page on a touch screen, for the README: a tablet held sideways, the touch
// pad beside the picture, a trial at 10.59 m/s typed on it.
//   node docs/make-web-picture.mjs build-web/ballistics.html docs/web-page.png
// (after ./web.sh --build and, in tests/web, npm ci)
import { resolve } from 'node:path';

process.env.BALLISTICS_PAGE = resolve(process.argv[2] ?? 'build-web/ballistics.html');
const out = process.argv[3] ?? 'docs/web-page.png';
const { launch, open_page, settle } = await import('../tests/web/page.mjs');

const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));
const browser = await launch();
try {
  const { page } = await open_page(browser,
    { viewport: { width: 1024, height: 640 }, hasTouch: true, isMobile: true });
  const tap = (key) => page.tap(`#pad button[data-key="${key}"]`);
  await tap(' ');
  await sleep(3.5);
  await tap('ArrowDown');
  await tap('Enter');
  await sleep(1);
  for (const key of ['1', '0', '.', '5', '9', 'Enter']) await tap(key);
  await sleep(4);
  await settle(page);
  await page.screenshot({ path: out });
} finally {
  await browser.close();
}
