// A class's lesson in the page: the class link, the class's lesson file and the «Класс» button
// and their prompts, a pupil's page without the teacher's buttons, the code for the teacher
// shown, copied and read back, and the «Учителю» dialog's class link, lesson file and codes,
// against the headless runner and the program's own --class --cards and --read-codes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, open_page, open_address, play, compare_canvas, reader_lines, program }
  from './page.mjs';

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
// The spreadsheet's decimal comma, and the point the lesson is typed with.
const [, variant, , , , , , , , answer_cell] =
  run(['--class', '4821', '--answer-key', '7', '--csv']).trim().split('\n')[1].split(';');
const answer = answer_cell.replace(',', '.');
const to_brief = 'Space wait:3.5 Down Enter wait:1';

function headless(args, keys) {
  const png = join(work, 'screen.png');
  const text = run(['--headless', '--class', '4821', ...args, '--keys', keys, '--settle', '1',
    '--screenshot', png, '--dump-text']);
  return { png: readFileSync(png), text };
}
const code_in = (text) => /Код для учителя: ([0-9A-Z-]+)/.exec(text)?.[1];
const reader_has = async (page, words) => (await reader_lines(page)).join('\n').includes(words);
// The bar's buttons that show, by their labels.
const bar_buttons = (page) => page.$$eval('#bar button',
  (buttons) => buttons.filter((b) => !b.hidden).map((b) => b.textContent));
const plain_bar = ['Экран', 'Снимок', 'Клавиши', 'Светлый фон', 'Вариант', 'Класс', 'Учителю'];
const pupils_bar = ['Экран', 'Снимок', 'Клавиши', 'Светлый фон'];
// A CSV line's fields, quotes taken off.
const fields = (line) => [...line.matchAll(/(?:^|;)("(?:[^"]|"")*"|[^;]*)/g)]
  .map((m) => m[1].replace(/^"(.*)"$/, '$1').replace(/""/g, '"'));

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
    // From the number's prompt on, nothing of the teacher's and no other variant or class.
    assert.deepEqual(await bar_buttons(page), pupils_bar);
    // What the reader hears said, and what «Скопировать» copies: first a clipboard that refuses
    // and an old command that fails, then one that takes the code.
    await page.evaluate(() => {
      window.said = [];
      new MutationObserver(() => said.push(document.getElementById('said').textContent))
        .observe(document.getElementById('said'), { childList: true, subtree: true });
      window.clipboard_takes = false;
      Object.defineProperty(navigator, 'clipboard', { value: { writeText: (t) => {
        if (!clipboard_takes) return Promise.reject(new DOMException('refused', 'NotAllowedError'));
        window.copied = t;
        return Promise.resolve();
      } } });
      document.execCommand = () => false;
    });
    await play(page, `"7" Enter wait:0.5 ${to_brief}`);
    assert.equal(await page.title(), `Баллистика — № 7 · вариант ${variant}`);
    assert.deepEqual(await bar_buttons(page), pupils_bar);
    assert.ok(await page.$eval('#result-code', (b) => b.hidden));
    await play(page, `"${answer}" Enter wait:5`);
    assert.equal((await compare_canvas(page, hit.png)).difference, null);
    assert.equal(await page.$eval('#result-code output', (o) => o.textContent), code);
    assert.ok(await page.evaluate((c) => said.some((s) => s.includes('Код для учителя: ' + c)),
      code));
    const sign = page.locator('#result-code .copy-sign');
    await page.getByRole('button', { name: 'Скопировать' }).click();
    await page.waitForFunction(() => document.querySelector('#result-code .copy-sign').textContent);
    // Not copied, and not said to be: the code stands selected, with the sign beside it.
    assert.equal(await sign.textContent(), 'Выделено — нажмите Ctrl+C (на телефоне — «Копировать»)');
    assert.ok(await sign.isVisible());
    assert.equal(await page.evaluate(() => String(getSelection())), code);
    assert.ok(!await page.evaluate(() => said.some((s) => s.includes('скопирован'))));
    await page.evaluate(() => { clipboard_takes = true; });
    await page.getByRole('button', { name: 'Скопировать' }).click();
    await page.waitForFunction(() => window.copied);
    const copied = await page.evaluate(() => window.copied);
    assert.equal(copied, code);
    await page.waitForFunction(() => said.some((s) => s.includes('Код скопирован')));
    assert.equal(await sign.textContent(), 'Код скопирован ✓');
    assert.equal(run(['--read-codes', '4821', '-', '--csv'], `Петя, 14:05: ${copied}\n`),
      '№;вариант;попал;выстрелов;первая скорость (м/с);ответ (м/с);минут;замечание\n' +
      `7;${variant};да;1;${answer_cell};${answer_cell};0;\n`);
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
    assert.deepEqual(await bar_buttons(page), plain_bar);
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
    // A page from a file warns that its link opens on this computer only.
    assert.ok(await link.getByText('откроется только здесь').isVisible());
    // Without a clipboard the link stands selected in the dialog, and is not said copied.
    await page.evaluate(() => {
      Object.defineProperty(navigator, 'clipboard', { value: undefined });
      document.execCommand = () => false;
    });
    await link.getByRole('button', { name: 'Скопировать ссылку' }).click();
    assert.equal(await link.getByRole('status').textContent(),
      'Выделено — нажмите Ctrl+C (на телефоне — «Копировать»)');
    assert.deepEqual(await page.evaluate(() => {
      const field = document.getElementById('class-link-address');
      return [document.activeElement === field, field.selectionStart,
        field.selectionEnd === field.value.length];
    }), [true, 0, true]);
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
    assert.match(await codes.getByRole('status').textContent(), /Кодов: 2/);
    // The table shown is the CSV's, cell for cell, the typo's note across its row.
    const shown = await codes.locator('#codes-table tr').evaluateAll((rows) =>
      rows.map((r) => [...r.cells].map((c) => c.textContent)));
    const csv = run(['--read-codes', '4821', '-', '--csv'], chat);
    assert.deepEqual(shown, csv.trim().split('\n').map(fields)
      .map((row) => row[0] ? row : row.filter((cell) => cell)));
    assert.match(csv, /^№;вариант;попал;.*\n3;\d+;да;1;12,00;\d+,\d\d;0;\n;;;;;;;"опечатка/);
    // Changed since, the box has no CSV until it is read again, even changed back.
    await codes.getByLabel('Ответы учеников').fill(chat + 'ещё ' + code + '\n');
    assert.ok(await codes.getByRole('button', { name: 'Скачать CSV' }).isDisabled());
    await codes.getByLabel('Ответы учеников').fill(chat);
    assert.ok(await codes.getByRole('button', { name: 'Скачать CSV' }).isDisabled());
    await codes.getByRole('button', { name: 'Проверить' }).click();
    await codes.getByRole('button', { name: 'Скачать CSV' }).click();
    assert.deepEqual(await page.evaluate(async () =>
      [...new Uint8Array(await made.arrayBuffer()).slice(0, 3)]), [0xEF, 0xBB, 0xBF]);
    assert.equal(await page.evaluate(() => made.text()), csv);
    await codes.getByRole('button', { name: 'Закрыть' }).click();
    // The lesson went on untouched.
    assert.equal(await page.title(), 'Баллистика');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the class\'s lesson file opens from a file into the number prompt, a pupil\'s page', async () => {
  const prompt = headless([], '');
  let saved;
  {
    const { page, context, errors } = await open_page(browser);
    try {
      await page.click('#teacher');
      await page.getByRole('dialog', { name: 'Учителю' })
        .getByRole('button', { name: 'Ссылка для класса' }).click();
      const link = page.getByRole('dialog', { name: 'Ссылка для класса' });
      await link.getByLabel('Код класса').fill('4821');
      const [download] = await Promise.all([page.waitForEvent('download'),
        link.getByRole('button', { name: 'Скачать урок для класса' }).click()]);
      assert.equal(download.suggestedFilename(), 'ballistics-class-4821.html');
      saved = join(work, download.suggestedFilename());
      await download.saveAs(saved);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
  assert.match(readFileSync(saved, 'utf8'),
    /^<!doctype html>\n<html lang="ru"><head>\n<meta name="ballistics-class" content="4821">/);
  // With no address to carry the class, and with a teacher's cards asked for in the address,
  // the file is the class's lesson all the same.
  for (const hash of ['', '#cards=1-5&class=4821']) {
    const { page, context, errors } = await open_address(browser, pathToFileURL(saved).href + hash);
    try {
      await play(page, '', 0.5);
      assert.equal((await compare_canvas(page, prompt.png)).difference, null, hash);
      assert.deepEqual(await bar_buttons(page), pupils_bar, hash);
      await play(page, `"7" Enter wait:0.5 ${to_brief}`);
      assert.equal(await page.title(), `Баллистика — № 7 · вариант ${variant}`, hash);
      assert.deepEqual(await bar_buttons(page), pupils_bar, hash);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});

test('Класс asks the class code, then the number, and the next pupil the number alone', async () => {
  const { page, context, errors } = await open_page(browser);
  try {
    await play(page, 'Space wait:3.5', 0.5);
    assert.deepEqual(await bar_buttons(page), plain_bar);
    await page.click('#class');
    await play(page, '', 0.5);
    assert.ok(await reader_has(page, 'Код класса:'));
    assert.ok(!await reader_has(page, 'Такого кода нет'));
    assert.deepEqual(await bar_buttons(page), pupils_bar);
    await play(page, '"4821" Enter wait:0.5');
    assert.ok(await reader_has(page, 'Номер в журнале:'));
    await play(page, `"7" Enter wait:0.5 ${to_brief}`);
    assert.equal(await page.title(), `Баллистика — № 7 · вариант ${variant}`);
    assert.deepEqual(await bar_buttons(page), pupils_bar);
    // After the stop report the next pupil gives their number in the same class.
    await play(page, '"20" Enter wait:6 Esc wait:1 Up Enter wait:1 Space wait:1 Space wait:1', 0.5);
    assert.ok(await reader_has(page, 'Класс 4821'), (await reader_lines(page)).join('\n'));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
  // An empty class code is the lesson for no class, the plain page again.
  const plain = await open_page(browser);
  try {
    await plain.page.click('#class');
    await play(plain.page, 'Enter wait:0.5', 0.5);
    assert.deepEqual(await bar_buttons(plain.page), plain_bar);
    assert.equal(await plain.page.title(), 'Баллистика');
  } finally {
    await plain.context.close();
  }
});

// The dialog on a phone held upright and a tablet: inside the screen, its table scrolling
// inside it, every note whole where it can be read.
test('Проверить коды fits a phone and a tablet', async () => {
  const typo = 'Z0AA-EIXX-W2';
  const answer_5 = run(['--class', '4821', '--answer-key', '5', '--csv']).trim().split('\n')[1]
    .split(';')[6].replace(',', '.');
  // Pupil 5 reads the solution, then types its answer.
  const solution = code_in(headless(['--pupil', '5'], 'Space wait:3.5 Down Down Down Enter ' +
    `wait:1 Space wait:1 Down Enter wait:1 "${answer_5}" Enter wait:6`).text);
  assert.ok(solution);
  const chat = `Коля: ${solution}\nВася: ${typo}\nПетя: 1PKX-1K2C-PP\n`;
  for (const [width, height] of [[360, 560], [768, 1024]]) {
    const { page, context, errors } = await open_page(browser,
      { viewport: { width, height }, hasTouch: true, isMobile: true });
    try {
      await page.click('#teacher');
      await page.getByRole('dialog', { name: 'Учителю' })
        .getByRole('button', { name: 'Проверить коды' }).click();
      const codes = page.getByRole('dialog', { name: 'Проверить коды' });
      await codes.getByLabel('Код класса').fill('4821');
      await codes.getByLabel('Ответы учеников').fill(chat);
      await codes.getByRole('button', { name: 'Проверить' }).click();
      const box = await codes.boundingBox();
      const size = `${width} × ${height}`;
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width &&
        box.y + box.height <= height, `${size}: ${JSON.stringify(box)}`);
      const table = await codes.locator('#codes-table').boundingBox();
      assert.ok(table.x >= box.x && table.x + table.width <= box.x + box.width, size);
      // On both, every column within the dialog's width.
      assert.ok(await codes.locator('#codes-table').evaluate((t) => t.scrollWidth <= t.clientWidth),
        size);
      // Each note's words within the table's visible width: the typos' across the row, the
      // others in a column the table scrolls to.
      for (const cell of await codes.locator('#codes-table td:last-child').all()) {
        const [words, seen] = await cell.evaluate((c) => {
          c.scrollIntoView({ block: 'nearest', inline: 'start' });
          const range = document.createRange();
          range.selectNodeContents(c);
          const r = range.getBoundingClientRect();
          const t = document.getElementById('codes-table').getBoundingClientRect();
          return [[r.left, r.right], [t.left, t.right]];
        });
        assert.ok(words[0] >= seen[0] - 1 && words[1] <= seen[1] + 1,
          `${size}: ${await cell.textContent()} ${words} ${seen}`);
      }
      assert.match(await codes.locator('#codes-table').textContent(), /решение открыто до попадания/);
      await page.screenshot({ path: join(process.env.BALLISTICS_SHOTS || work, `codes-${width}x${height}.png`) });
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});
