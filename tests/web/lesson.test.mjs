// The page against the headless runner: the same key scripts must end on the same picture and
// the same text, and the page's own parts (touch pad, reader) must work.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, open_page, reader_lines, play, settle, compare_canvas, program } from './page.mjs';

let browser, work;
before(async () => {
  browser = await launch();
  work = mkdtempSync(join(tmpdir(), 'ballistics-web-'));
});
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

// Symbols the reader finds in cells the picture fills with graphics and the text leaves blank.
const drawn_symbols = 'Vα0²√∠°';

function headless(script, settle_seconds) {
  const png = join(work, 'screen.png');
  const text = execFileSync(program, ['--headless', '--keys', script, '--settle',
    String(settle_seconds), '--screenshot', png, '--dump-text'], { encoding: 'utf8' });
  return { png: readFileSync(png), rows: text.split('\n').slice(0, 25) };
}

// Each script gives the pupil's pace enough slack that the page, in real time, ends where the
// runner does on its virtual clock. `reads` are texts the reader must give on top of the rows.
const scripts = [
  { name: 'the page from file:// reaches the menu', keys: 'Space wait:3.5', settle: 1,
    reads: ['выбрано: ДЕМОНСТРАЦИЯ'] },
  { name: 'the solution', keys: 'Space wait:3.5 Up Up Enter wait:1', settle: 1,
    reads: ['Правильный ответ: V =10.59 м/с', 'V0*sinα', '√'] },
  { name: 'the full statement', keys: 'Space wait:3.5 Down Down Enter wait:1', settle: 1,
    reads: ['СНАРЯДА V, УГОЛα ,'] },
  { name: 'a trial at 10.59 hits', keys: 'Space wait:3.5 Down Enter wait:1 "10.59" Enter wait:4',
    settle: 1, reads: ['снаряд попал в мишень', '∠ α =30°'] },
  { name: 'a trial at 12 misses', keys: 'Space wait:3.5 Down Enter wait:1 "12" Enter wait:8',
    settle: 1, reads: ['снаряд пролетел мимо мишени'] },
  { name: 'the closing screen', keys: 'Space wait:3.5 Up Enter wait:3', settle: 1,
    reads: ['Hit any key to return to system'] },
];

const hit = scripts.find((s) => s.name.includes('10.59'));
const closing = scripts.find((s) => s.name.includes('closing'));

for (const s of scripts) {
  test(`page and runner agree: ${s.name}`, async () => {
    const want = headless(s.keys, s.settle);
    const { page, context, errors } = await open_page(browser);
    try {
      await play(page, s.keys);
      const { across, down, difference } = await compare_canvas(page, want.png);
      assert.ok(Number.isInteger(across) && Number.isInteger(down), `factors ${across} × ${down}`);
      assert.equal(difference, null, 'the canvas differs from the runner\'s picture');

      const lines = await reader_lines(page);
      for (let row = 0; row < 25; ++row) {
        const heard = [...lines[row]], seen = [...want.rows[row]];
        for (let column = 0; column < Math.max(heard.length, seen.length); ++column) {
          const h = heard[column] ?? ' ', v = seen[column] ?? ' ';
          assert.ok(h === v || (v === ' ' && drawn_symbols.includes(h)),
            `row ${row + 1}: reader "${lines[row]}", screen "${want.rows[row]}"`);
        }
      }
      const all = lines.join('\n');
      for (const r of s.reads) assert.ok(all.includes(r), `the reader lacks "${r}":\n${all}`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test('the touch pad drives a whole trial with taps, beside the picture', async () => {
  const want = headless(hit.keys, hit.settle);
  const { page, context, errors } = await open_page(browser,
    { viewport: { width: 800, height: 1100 }, hasTouch: true, isMobile: true });
  try {
    assert.ok(await page.isVisible('#pad'), 'a device without keys shows the pad by itself');
    const picture = await page.locator('#picture').boundingBox();
    for (const key of await page.locator('#pad button').all()) {
      const box = await key.boundingBox();
      assert.ok(box.width >= 44 && box.height >= 44, `a key of ${box.width} × ${box.height}`);
      assert.ok(box.y >= picture.y + picture.height || box.x >= picture.x + picture.width,
        'a key over the picture');
    }
    const tap = (key) => page.tap(`#pad button[data-key="${key}"]`);
    const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));
    await tap(' ');
    await sleep(3.5);
    await tap('ArrowDown');
    await tap('Enter');
    await sleep(1);
    for (const key of ['1', '0', '.', '5', '8', 'Backspace', '9', 'Enter']) await tap(key);
    await sleep(4);
    await settle(page);
    assert.equal((await compare_canvas(page, want.png)).difference, null);
    assert.ok((await reader_lines(page))[25] === 'снаряд попал в мишень');
    // Esc on the pad leaves the trial for the menu.
    await tap('Escape');
    await page.waitForFunction(() => document.querySelector('#reader').textContent.includes('ДЕМОНСТРАЦИЯ'));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the reader announces the menu selection after Down, and only changed rows', async () => {
  const { page, context } = await open_page(browser);
  try {
    assert.equal(await page.getAttribute('#reader', 'aria-live'), 'polite');
    await play(page, 'Space wait:3.5');
    assert.equal((await reader_lines(page))[25], 'выбрано: ДЕМОНСТРАЦИЯ');
    await page.evaluate(() => {
      window.changed = new Set();
      new MutationObserver((records) => records.forEach((r) =>
        changed.add([...r.target.parentNode.children].indexOf(r.target))))
        .observe(document.querySelector('#reader'), { childList: true, subtree: true });
    });
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => changed.size > 0);
    await settle(page, 0.5);
    assert.equal((await reader_lines(page))[25], 'выбрано: КРАТКОЕ УСЛОВИЕ');
    assert.deepEqual(await page.evaluate(() => [...changed]), [25]);
  } finally {
    await context.close();
  }
});

test('the buttons: Клавиши shows the pad on a desktop, Снимок downloads a 1280 × 960 PNG', async () => {
  const { page, context } = await open_page(browser);
  try {
    assert.ok(!(await page.isVisible('#pad')), 'a desktop starts without the pad');
    await page.click('#pad-switch');
    assert.ok(await page.isVisible('#pad'));
    // The picture makes room for the pad in the frame after the stage shrinks.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const picture = await page.locator('#picture').boundingBox();
    const pad = await page.locator('#pad').boundingBox();
    assert.ok(pad.x >= picture.x + picture.width || pad.y >= picture.y + picture.height,
      'the pad over the picture');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#snapshot')]);
    assert.match(download.suggestedFilename(), /^ballistics-\d{4}-\d\d-\d\d-\d{6}\.png$/);
    const png = readFileSync(await download.path());
    assert.equal(png.toString('latin1', 1, 4), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [1280, 960]);
  } finally {
    await context.close();
  }
});

test('after the stop report a key starts the lesson again from the title', async () => {
  const { page, context, errors } = await open_page(browser);
  try {
    await play(page, closing.keys);
    await page.keyboard.press('Space');
    await page.waitForFunction(() =>
      document.querySelector('#reader').firstChild.textContent.includes('Нажмите ПРОБЕЛ'));
    await play(page, 'Space wait:3.5');
    assert.equal((await reader_lines(page))[25], 'выбрано: ДЕМОНСТРАЦИЯ');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
