// The page against the headless runner, in one engine: the same key scripts must end on the same
// picture and the same text, and a whole trial must play by clicking the pad.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { engines, play, settle, compare_canvas, program, trial_on_pad } from './page.mjs';

// Symbols the reader finds in cells the picture fills with graphics and the text leaves blank.
const drawn_symbols = 'Vα0²√∠°';

let work;
export function headless(script, settle_seconds) {
  work ??= mkdtempSync(join(tmpdir(), 'ballistics-web-'));
  const png = join(work, 'screen.png');
  const text = execFileSync(program, ['--headless', '--keys', script, '--settle',
    String(settle_seconds), '--screenshot', png, '--dump-text'], { encoding: 'utf8' });
  return { png: readFileSync(png), rows: text.split('\n').slice(0, 25) };
}
after(() => work && rmSync(work, { recursive: true, force: true }));

// Each script gives the pupil's pace enough slack that the page, in real time, ends where the
// runner does on its virtual clock. `reads` are texts the reader must give on top of the rows.
export const scripts = [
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
  { name: 'Space ends the demonstration in its flight', keys: 'Space wait:3.5 Enter wait:1 Space',
    settle: 1, reads: ['выбрано: ДЕМОНСТРАЦИЯ'] },
  { name: 'the closing screen', keys: 'Space wait:3.5 Up Enter wait:3', settle: 1,
    reads: ['Hit any key to return to system'] },
];
export const hit = scripts.find((s) => s.name.includes('10.59'));
export const closing = scripts.find((s) => s.name.includes('closing'));

const reader_lines = (page) =>
  page.evaluate(() => [...document.querySelectorAll('#reader > div')].map((l) => l.textContent));

export function agreement_tests(name, { pad_trial = true } = {}) {
  let engine;
  before(async () => {
    engine = await engines[name]();
  });
  after(async () => {
    await engine?.close();
  });

  for (const s of scripts) {
    test(`${name}: page and runner agree: ${s.name}`, async () => {
      const want = headless(s.keys, s.settle);
      const page = await engine.open({ width: 1280, height: 1024 });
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
        assert.deepEqual(page.errors(), []);
      } finally {
        await page.close();
      }
    });
  }

  // The fault was the same in every engine: the page sent Enter to the lesson, not the button.
  test(`${name}: Enter presses a focused button and not the lesson's menu`, async () => {
    const page = await engine.open({ width: 1280, height: 1024 });
    try {
      await play(page, scripts[0].keys, 0.5);
      for (let tabs = 0; tabs < 10; ++tabs) {
        if (await page.evaluate(() => document.activeElement.id === 'pad-switch')) break;
        await page.keyboard.press('Tab');
      }
      await page.keyboard.press('Enter');
      await settle(page, 0.5);
      assert.ok(await page.evaluate(() => !document.getElementById('pad').hidden), 'no pad');
      assert.ok(await page.evaluate(() => document.activeElement === document.body),
        'the focus stayed on the button');
      assert.equal((await reader_lines(page))[25], 'выбрано: ДЕМОНСТРАЦИЯ', 'the lesson heard it');
    } finally {
      await page.close();
    }
  });

  // A stray or cut escape in a teacher's link once stopped the page as it loaded: no picture, no
  // dialog, no word. Each is a link without a variant, as #variant=abc is.
  test(`${name}: a link with a malformed escape opens the «Вариант» dialog over the book's problem`,
    async () => {
      for (const hash of ['#variant=17%', '#variant=%', '#variant=%D0', '#variant=%zz',
        '#variant=%E0%A4%A']) {
        const page = await engine.open({ width: 1024, height: 768 }, hash);
        try {
          const [open, message, title] = await page.evaluate(() => {
            const d = document.getElementById('variant-dialog');
            return [d.open, d.querySelector('.message').textContent, document.title];
          });
          assert.ok(open, `${hash}: no dialog`);
          assert.match(message, /нет такого варианта/, hash);
          assert.equal(title, 'Баллистика', hash);
          assert.deepEqual(page.errors(), [], hash);
        } finally {
          await page.close();
        }
      }
    });

  // Tab moves the focus and nothing else: the title scene once took each Tab as a key that cost
  // a lamp cycle before Space, the closing screen as the key that cuts it short and the stop
  // report as the key that starts the lesson again.
  test(`${name}: Tab never reaches the lesson on the title, the closing screen or the stop report`,
    async () => {
      const page = await engine.open({ width: 1280, height: 1024 });
      const text = () => page.evaluate(() => document.getElementById('reader').textContent);
      const pause = (s) => new Promise((r) => setTimeout(r, s * 1000));
      try {
        for (let tabs = 0; tabs < 4; ++tabs) await page.keyboard.press('Tab');
        await page.evaluate(() => document.activeElement.blur());
        await page.keyboard.press('Space');
        await pause(3.5);
        assert.equal((await reader_lines(page))[25], 'выбрано: ДЕМОНСТРАЦИЯ',
          'the menu came late after the Tabs on the title');
        await play(page, 'Up Enter', 0.3);
        await page.keyboard.press('Tab');
        await pause(0.5);
        assert.match(await text(), /Спасибо за внимание/, 'Tab cut the closing screen short');
        await page.waitForFunction(() =>
          document.getElementById('reader').textContent.includes('Hit any key'));
        await page.keyboard.press('Tab');
        await pause(1);
        assert.match(await text(), /Hit any key/, 'Tab ended the stop report');
      } finally {
        await page.close();
      }
    });

  if (!pad_trial) return;
  test(`${name}: a whole trial by clicking the pad`, async () => {
    const want = headless(hit.keys, hit.settle);
    const page = await engine.open({ width: 1024, height: 768 });
    try {
      await page.click('#pad-switch');
      const click = (key) => page.click(`#pad button[data-key="${key}"]`);
      await trial_on_pad(page, click, ['1', '0', '.', '5', '8', 'Backspace', '9']);
      assert.equal((await compare_canvas(page, want.png)).difference, null);
      assert.equal((await reader_lines(page))[25], 'снаряд попал в мишень');
      assert.deepEqual(page.errors(), []);
    } finally {
      await page.close();
    }
  });
}
