// A class's lesson in the page: the class link and its prompts, the code for the teacher shown,
// copied and read back, and the «Учителю» dialog's class link and codes, against the headless
// runner and the program's own --class --cards and --read-codes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, open_page, play, compare_canvas, reader_lines, program } from './page.mjs';

let browser, work;
before(async () => {
  browser = await launch();
  work = mkdtempSync(join(tmpdir(), 'ballistics-class-'));
});
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

const run = (args, input) => execFileSync(program, args, { encoding: 'utf8', input });
const [, variant, , , , , , , , answer] = run(['--class', '4821', '--answer-key', '7', '--csv'])
  .trim().split('\n')[1].split(',');
const to_brief = 'Space wait:3.5 Down Enter wait:1';

function headless(args, keys) {
  const png = join(work, 'screen.png');
  const text = run(['--headless', '--class', '4821', ...args, '--keys', keys, '--settle', '1',
    '--screenshot', png, '--dump-text']);
  return { png: readFileSync(png), text };
}
const code_in = (text) => /Код для учителя: ([0-9A-Z-]+)/.exec(text)?.[1];
const reader_has = async (page, words) => (await reader_lines(page)).join('\n').includes(words);

test('a class link asks the number, and the hit\'s code is shown, said, copied and read back', async () => {
  const prompt = headless([], '');
  const hit = headless([], `"7" Enter wait:0.5 ${to_brief} "${answer}" Enter wait:5`);
  const code = code_in(hit.text);
  assert.ok(code, hit.text);
  const { page, context, errors } = await open_page(browser, {}, '#class=4821');
  try {
    await play(page, '', 0.5);
    assert.equal((await compare_canvas(page, prompt.png)).difference, null);
    assert.equal(await page.title(), 'Баллистика');
    // What the reader hears said, and what «Скопировать» copies.
    await page.evaluate(() => {
      window.said = [];
      new MutationObserver(() => said.push(document.getElementById('said').textContent))
        .observe(document.getElementById('said'), { childList: true, subtree: true });
      Object.defineProperty(navigator, 'clipboard',
        { value: { writeText: (t) => { window.copied = t; return Promise.resolve(); } } });
    });
    await play(page, `"7" Enter wait:0.5 ${to_brief}`);
    assert.equal(await page.title(), `Баллистика — № 7 · вариант ${variant}`);
    // A class's pupil has no use for another variant.
    assert.ok(await page.$eval('#variant', (b) => b.hidden));
    assert.ok(await page.$eval('#result-code', (b) => b.hidden));
    await play(page, `"${answer}" Enter wait:5`);
    assert.equal((await compare_canvas(page, hit.png)).difference, null);
    assert.equal(await page.$eval('#result-code output', (o) => o.textContent), code);
    assert.ok(await page.evaluate((c) => said.some((s) => s.includes('Код для учителя: ' + c)),
      code));
    await page.getByRole('button', { name: 'Скопировать' }).click();
    await page.waitForFunction(() => window.copied);
    const copied = await page.evaluate(() => window.copied);
    assert.equal(copied, code);
    await page.waitForFunction(() => said.some((s) => s.includes('Код скопирован')));
    assert.equal(run(['--read-codes', '4821', '-', '--csv'], `Петя, 14:05: ${copied}\n`),
      'pupil,variant,hit,shots,first_speed,answer,minutes,note\n' +
      `7,${variant},1,1,${answer},${answer},0,\n`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a link\'s bad number or code gets the red message and the prompt again', async () => {
  for (const [hash, refusal, keys] of [
    ['#class=4821&pupil=100', 'Такого номера нет', '"7" Enter'],
    ['#class=48&pupil=7', 'Такого кода нет', '"4821" Enter "7" Enter'],
    ['#class=4821&pupil=7%', 'Такого номера нет', '"7" Enter']]) {
    const { page, context, errors } = await open_page(browser, {}, hash);
    try {
      await play(page, '', 0.5);
      assert.ok(await reader_has(page, refusal), hash);
      await play(page, `${keys} wait:0.5 ${to_brief}`);
      assert.equal(await page.title(), `Баллистика — № 7 · вариант ${variant}`, hash);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
  // A good number in the link skips the prompt; a link followed on the open page starts again.
  const { page, context } = await open_page(browser, {}, '#class=4821&pupil=7');
  try {
    await play(page, to_brief);
    assert.ok(await reader_has(page, `№ 7 · вариант ${variant}`));
    await page.evaluate(() => { location.hash = '#variant=5'; });
    await page.waitForFunction(() => document.title === 'Баллистика — вариант 5');
    await page.waitForFunction(() => !document.getElementById('variant').hidden);
  } finally {
    await context.close();
  }
});

test('Учителю gives the class link, its cards by number and the table of pasted codes', async () => {
  const cards = join(work, 'cards.html');
  run(['--class', '4821', '--cards', '1-5', cards]);
  const code = code_in(headless(['--pupil', '3'], `${to_brief} "12" Enter wait:6`).text);
  const chat = `[09:15] Маша: ${code}\n[09:16] Вася: мой код ABCD-EFGH-JK\n`;
  const { page, context, errors } = await open_page(browser);
  try {
    await page.evaluate(() => {
      const make = URL.createObjectURL;
      URL.createObjectURL = (blob) => { window.made = blob; return make(blob); };
    });
    // The cards' page as the program made it, kept on its way into the tab.
    await context.addInitScript(() => {
      const write = Document.prototype.write;
      Document.prototype.write = function (html) {
        window.written = html;
        return write.call(this, html);
      };
    });
    const teacher = page.getByRole('dialog', { name: 'Учителю' });
    await page.click('#teacher');
    await teacher.getByRole('button', { name: 'Ссылка для класса' }).click();
    const link = page.getByRole('dialog', { name: 'Ссылка для класса' });
    // A suggested code of four digits, which the teacher may change.
    assert.match(await link.getByLabel('Код класса').inputValue(), /^[1-9]\d{3}$/);
    await link.getByLabel('Код класса').fill('48');
    assert.match(await link.getByRole('alert').textContent(), /от 1000 до 999999/);
    await link.getByLabel('Код класса').fill('4821');
    assert.match(await link.getByLabel('Ссылка').inputValue(), /ballistics\.html#class=4821$/);
    await link.getByLabel('Номера с').fill('1');
    await link.getByLabel('по').fill('5');
    const [tab] = await Promise.all([context.waitForEvent('page'),
      link.getByRole('button', { name: 'Карточки и ответы по номерам' }).click()]);
    await tab.waitForFunction(() => document.title.startsWith('Баллистика: карточки'));
    assert.equal(await tab.evaluate(() => written), readFileSync(cards, 'utf8'));
    assert.equal(await tab.title(), 'Баллистика: карточки класса 4821, № 1–5');
    await tab.close();
    await link.getByRole('button', { name: 'Закрыть' }).click();

    await page.click('#teacher');
    await teacher.getByRole('button', { name: 'Проверить коды' }).click();
    const codes = page.getByRole('dialog', { name: 'Проверить коды' });
    assert.equal(await codes.getByLabel('Код класса').inputValue(), '4821');
    await codes.getByLabel('Ответы учеников').fill(chat);
    await codes.getByRole('button', { name: 'Проверить' }).click();
    assert.equal(await codes.locator('pre').textContent(), run(['--read-codes', '4821', '-'], chat));
    assert.match(await codes.getByRole('status').textContent(), /Кодов: 2/);
    await codes.getByRole('button', { name: 'Скачать CSV' }).click();
    // With the mark by which a spreadsheet knows UTF-8, which text() drops.
    assert.deepEqual(await page.evaluate(async () =>
      [...new Uint8Array(await made.arrayBuffer()).slice(0, 3)]), [0xEF, 0xBB, 0xBF]);
    assert.equal(await page.evaluate(() => made.text()),
      run(['--read-codes', '4821', '-', '--csv'], chat));
    await codes.getByRole('button', { name: 'Закрыть' }).click();
    // The lesson went on untouched.
    assert.equal(await page.title(), 'Баллистика');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
