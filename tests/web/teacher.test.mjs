// The page's ways to give a pupil a variant (#variant=N, the «Вариант» dialog) and the
// «Учителю» dialog's cards, against the headless runner and the program's own --cards.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, open_page, play, compare_canvas, program } from './page.mjs';

let browser, work;
before(async () => {
  browser = await launch();
  work = mkdtempSync(join(tmpdir(), 'ballistics-teacher-'));
});
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

const brief = 'Space wait:3.5 Down Enter wait:1';

function headless_picture(args) {
  const png = join(work, 'screen.png');
  execFileSync(program, ['--headless', ...args, '--settle', '1', '--screenshot', png]);
  return readFileSync(png);
}

const reader_text = (page) => page.$eval('#reader', (r) => r.textContent);

test('#variant=17 starts the lesson with variant 17', async () => {
  const want = headless_picture(['--variant', '17', '--keys', brief]);
  const { page, context, errors } = await open_page(browser, {}, '#variant=17');
  try {
    assert.equal(await page.title(), 'Баллистика — вариант 17');
    await play(page, brief);
    assert.equal((await compare_canvas(page, want)).difference, null);
    // Another link followed on the open page starts that variant.
    await page.evaluate(() => { location.hash = '#variant=5'; });
    await page.waitForFunction(() => document.title === 'Баллистика — вариант 5');
    await page.waitForFunction(() =>
      document.querySelector('#reader').firstChild.textContent.includes('Нажмите ПРОБЕЛ'));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a link without a variant number says so and runs the book\'s problem', async () => {
  const { page, context, errors } = await open_page(browser, {}, '#variant=100');
  try {
    const dialog = page.getByRole('dialog', { name: 'Вариант задачи' });
    assert.ok(await dialog.isVisible());
    assert.match(await dialog.getByRole('alert').textContent(), /нет такого варианта/);
    await page.keyboard.press('Escape');
    assert.ok(!(await dialog.isVisible()));
    assert.equal(await page.title(), 'Баллистика');
    await play(page, brief);
    assert.equal((await compare_canvas(page, headless_picture(['--keys', brief]))).difference, null);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the Вариант button refuses a bad number and starts the lesson again with a good one', async () => {
  const want = headless_picture(['--variant', '5', '--keys', brief]);
  const { page, context, errors } = await open_page(browser);
  try {
    // In the middle of a trial, which the new variant cuts short.
    await play(page, brief + ' "10" Enter', 0.1);
    await page.click('#variant');
    const dialog = page.getByRole('dialog', { name: 'Вариант задачи' });
    const field = dialog.getByLabel('Номер варианта');
    for (const bad of ['0', 'abc', '7.5']) {
      await field.fill(bad);
      await field.press('Enter');
      assert.ok(await dialog.isVisible(), bad);
      assert.match(await dialog.getByRole('alert').textContent(), /нужен номер от 1 до 99/);
    }
    await field.fill('5');
    await field.press('Enter');
    assert.ok(!(await dialog.isVisible()));
    assert.equal(await page.title(), 'Баллистика — вариант 5');
    await page.waitForFunction(() =>
      document.querySelector('#reader').firstChild.textContent.includes('Нажмите ПРОБЕЛ'));
    await play(page, brief);
    assert.equal((await compare_canvas(page, want)).difference, null);
    // An empty field goes back to the book's problem.
    await page.click('#variant');
    await field.fill('');
    await field.press('Enter');
    assert.equal(await page.title(), 'Баллистика');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The tab is the page itself at an address of its own, so a reload, even with the lesson closed
// and anything it made gone with it, brings the same cards back.
test('the Учителю button opens the program\'s own cards and key in a tab that survives reloads', async () => {
  const file = join(work, 'cards.html');
  execFileSync(program, ['--cards', '3-9', file]);
  const { page, context, errors } = await open_page(browser);
  try {
    // The page's file as the program made it, kept on its way into the tab.
    await context.addInitScript(() => {
      const write = Document.prototype.write;
      Document.prototype.write = function (html) {
        window.written = html;
        return write.call(this, html);
      };
    });
    await page.click('#teacher');
    await page.getByRole('dialog', { name: 'Учителю' })
      .getByRole('button', { name: 'Карточки и ответы' }).click();
    const dialog = page.getByRole('dialog', { name: 'Карточки и ответы' });
    await dialog.getByLabel('Варианты с').fill('9');
    await dialog.getByLabel('по').fill('3');
    await dialog.getByRole('button', { name: 'Открыть для печати' }).click();
    assert.match(await dialog.getByRole('alert').textContent(), /не больше последнего/);
    await dialog.getByLabel('Варианты с').fill('3');
    await dialog.getByLabel('по').fill('9');
    const [tab] = await Promise.all([context.waitForEvent('page'),
      dialog.getByRole('button', { name: 'Открыть для печати' }).click()]);
    const cards = readFileSync(file, 'utf8');
    const shows_cards = async () => {
      await tab.waitForFunction(() => document.title.startsWith('Баллистика: карточки'));
      assert.equal(await tab.evaluate(() => written), cards);
      assert.equal(await tab.title(), 'Баллистика: карточки вариантов 3–9');
      assert.equal(await tab.locator('main').count(), 1);
    };
    await shows_cards();
    assert.ok(!(await dialog.isVisible()));
    // The lesson went on untouched.
    assert.equal(await page.title(), 'Баллистика');
    assert.ok((await reader_text(page)).includes('Нажмите ПРОБЕЛ'));
    assert.deepEqual(errors, []);
    await page.close();
    await tab.reload();
    await shows_cards();
  } finally {
    await context.close();
  }
});

test('where new tabs are blocked, the cards come as a file', async () => {
  const { page, context } = await open_page(browser);
  try {
    await page.evaluate(() => { window.open = () => null; });
    await page.click('#teacher');
    await page.getByRole('dialog', { name: 'Учителю' })
      .getByRole('button', { name: 'Карточки и ответы' }).click();
    const dialog = page.getByRole('dialog', { name: 'Карточки и ответы' });
    await dialog.getByLabel('Варианты с').fill('1');
    await dialog.getByLabel('по').fill('4');
    const [download] = await Promise.all([page.waitForEvent('download'),
      dialog.getByRole('button', { name: 'Открыть для печати' }).click()]);
    assert.equal(download.suggestedFilename(), 'ballistics-cards-1-4.html');
    assert.match(readFileSync(await download.path(), 'utf8'), /Вариант 4/);
  } finally {
    await context.close();
  }
});

// axe-core, every rule it runs by default, on the cards as --cards writes them.
test('axe-core finds nothing on the cards page', async () => {
  const file = join(work, 'axe-cards.html');
  execFileSync(program, ['--cards', '1-5', file]);
  const axe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(pathToFileURL(file).href);
    await page.addScriptTag({ content: axe });
    const violations = await page.evaluate(async () =>
      (await axe.run(document)).violations.map((v) =>
        `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
    assert.deepEqual(violations, []);
  } finally {
    await context.close();
  }
});
