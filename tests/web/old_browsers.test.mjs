// The page in the oldest browsers it serves (Chrome 71, Firefox 68, Safari and iOS 12.2): its
// scripts hold no syntax past ES2017 and its WebAssembly no feature past the first version, and
// in chromium with every newer call it may use taken away before its scripts run, the lesson,
// its reader, its dialogs and its links still work, and «Экран» is not shown.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, open_page, play, compare_canvas, page_file } from './page.mjs';
import { headless, hit } from './agreement.mjs';

let browser, work;
before(async () => {
  browser = await launch();
  work = mkdtempSync(join(tmpdir(), 'ballistics-old-'));
});
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

// Debian 13's emscripten (3.1.69) writes its runtime with ES2021 syntax and links sign-extension
// into the module, and the Babel step that would lower both cannot run in Debian's package (it
// looks for "babel" by the last letter of its name). The page for the oldest devices is the one
// built with Debian 12's emscripten, 3.1.6, whose output needs no lowering.
const lowered = process.env.BALLISTICS_EMSCRIPTEN === '3.1.6';
test('the page\'s scripts are ES2017 and its WebAssembly the first version', {
  skip: !lowered && `emscripten ${process.env.BALLISTICS_EMSCRIPTEN} cannot make a page for ` +
    'Chrome 71, Firefox 68 and Safari 12.2; build it with Debian 12\'s emscripten 3.1.6',
}, () => {
  const html = readFileSync(page_file, 'utf8');
  const scripts = [...html.matchAll(/<script[^>]*>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
  assert.ok(scripts.length > 0, 'no script in the page');
  const files = scripts.map((text, i) => {
    const file = join(work, `script-${i}.js`);
    writeFileSync(file, text);
    return file;
  });
  // Newer syntax, and the newer built-ins es-check knows of (Array.prototype.flat and the like).
  try {
    execFileSync('node_modules/.bin/es-check',
      ['es2017', '--checkFeatures', '--noCache', '--noColor', ...files], { stdio: 'pipe' });
  } catch (e) {
    assert.fail(`es-check: ${e.stdout}${e.stderr}`);
  }
  const wasm = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(html);
  assert.ok(wasm, 'no WebAssembly in the page');
  const module = join(work, 'page.wasm');
  writeFileSync(module, Buffer.from(wasm[1], 'base64'));
  // Sign extension, saturating conversions and bulk memory came to Safari after 12.2.
  execFileSync('wasm-opt', ['--mvp-features', module, '-o', join(work, 'checked.wasm')],
    { stdio: 'pipe' });
});

// Runs in the page before its scripts: what Chrome 71, Firefox 68 or Safari 12.2 lack goes.
function strip_newer_calls() {
  delete window.queueMicrotask;
  for (const type of [Element, Document, DocumentFragment]) delete type.prototype.replaceChildren;
  delete HTMLDialogElement.prototype.showModal;
  delete HTMLDialogElement.prototype.close;
  delete HTMLAnchorElement.prototype.download;
  delete Navigator.prototype.clipboard;
  // No Fullscreen API, as on an iPhone.
  for (const name of ['requestFullscreen', 'webkitRequestFullscreen']) delete Element.prototype[name];
  for (const name of ['fullscreenEnabled', 'webkitFullscreenEnabled', 'exitFullscreen',
    'webkitExitFullscreen', 'fullscreenElement', 'webkitFullscreenElement']) {
    delete Document.prototype[name];
  }
}

// What the reader hears said, from the page's start.
function keep_said() {
  window.heard = [];
  addEventListener('DOMContentLoaded', () => {
    new MutationObserver(() => heard.push(document.getElementById('said').textContent))
      .observe(document.getElementById('said'), { childList: true, subtree: true });
  });
}

function open_old(hash = '') {
  return open_page(browser, {}, hash, `(${strip_newer_calls})(); (${keep_said})();`);
}

const shown = (page, selector) => page.isVisible(selector);

test('without the newer calls the lesson plays, is heard, and hides «Экран»', async () => {
  const menu = headless('Space wait:3.5', 1), trial = headless(hit.keys, hit.settle);
  const { page, context, errors } = await open_old();
  try {
    const address = page.url();
    assert.equal(await page.title(), 'Баллистика');
    assert.ok(await page.evaluate(() => typeof queueMicrotask === 'undefined' &&
      !('replaceChildren' in document.body) && !('download' in document.createElement('a'))));
    assert.ok(!(await shown(page, '#full')), '«Экран» without a Fullscreen API');
    await page.keyboard.press('Alt+Enter');
    await play(page, 'Space wait:3.5');
    assert.equal((await compare_canvas(page, menu.png)).difference, null, 'not the menu');
    await play(page, 'Down Enter wait:1 "10.59" Enter wait:4');
    assert.equal((await compare_canvas(page, trial.png)).difference, null, 'not the hit');
    assert.ok(await page.evaluate(() => heard.some((s) => s.includes('снаряд попал в мишень'))),
      'the reader did not hear the hit');
    // The live region empties after its time, without replaceChildren too.
    await page.waitForFunction(() => document.getElementById('said').textContent === '',
      null, { timeout: 10000 });
    // «Снимок» opens the picture in a tab of its own where links cannot download.
    const [tab] = await Promise.all([context.waitForEvent('page'), page.click('#snapshot')]);
    await tab.waitForLoadState();
    assert.match(tab.url(), /^blob:/);
    await tab.close();
    assert.equal(page.url(), address, 'the lesson went away for the snapshot');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('without showModal the «Вариант» and «Учителю» dialogs, their Tab and a bad link\'s message work',
  async () => {
    const { page, context, errors } = await open_old('#variant=100');
    const dialog_open = (id) => page.$eval(`#${id}`, (d) => d.hasAttribute('open') &&
      d.getBoundingClientRect().height > 0);
    try {
      // The keys the lesson takes.
      await page.evaluate(() => {
        const take = ballistics_page.take_key;
        window.taken = [];
        ballistics_page.take_key = () => {
          const key = take();
          if (key >= 0) taken.push(key);
          return key;
        };
      });
      const address = page.url();
      // A link to no variant: the dialog and its message, over the book's problem.
      assert.ok(await dialog_open('variant-dialog'), 'no dialog for a bad link');
      assert.match(await page.textContent('#variant-dialog .message'), /В ссылке нет/);
      assert.equal(await page.title(), 'Баллистика');
      // Esc closes it and is not the lesson's key.
      await page.keyboard.press('Escape');
      assert.ok(!(await dialog_open('variant-dialog')), 'Esc leaves the dialog open');
      assert.ok(!(await page.isVisible('.dialog-backdrop')), 'the backdrop stays');

      await page.click('#variant');
      assert.ok(await dialog_open('variant-dialog'));
      await page.fill('#variant-number', '100');
      await page.keyboard.press('Enter');
      assert.match(await page.textContent('#variant-dialog .message'), /Такого варианта нет/);
      assert.ok(await dialog_open('variant-dialog'), 'a bad number closed the dialog');
      await page.fill('#variant-number', '17');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.title === 'Баллистика — вариант 17');
      assert.ok(!(await dialog_open('variant-dialog')), 'a good number left the dialog open');
      assert.equal(page.url(), address, 'the form navigated');

      await page.click('#teacher');
      assert.ok(await dialog_open('teacher-dialog'), 'no «Учителю» dialog');
      assert.equal(await page.evaluate(() => document.activeElement.textContent),
        'Карточки и ответы', 'the dialog\'s first button without the focus');
      // Tab and Shift+Tab go round the dialog's buttons and never reach the page behind it.
      const buttons = await page.$$eval('#teacher-dialog button',
        (b) => b.filter((e) => !e.disabled && e.getClientRects().length > 0).length);
      for (const key of [...Array(buttons + 1).fill('Tab'), ...Array(buttons + 1).fill('Shift+Tab')]) {
        await page.keyboard.press(key);
        assert.ok(await page.evaluate(() => document.getElementById('teacher-dialog')
          .contains(document.activeElement)), `${key} left the dialog`);
      }
      assert.equal(await page.evaluate(() => document.activeElement.textContent),
        'Карточки и ответы', 'Tab round and back did not end where it began');
      // Esc closes it with the focus anywhere, and the lesson does not hear it.
      await page.evaluate(() => document.activeElement.blur());
      await page.keyboard.press('Escape');
      assert.ok(!(await dialog_open('teacher-dialog')), 'Esc leaves «Учителю» open');
      await page.waitForTimeout(300);
      await page.click('#teacher');
      // The backdrop takes a click beside the dialog: the bar's buttons lie under it.
      await assert.rejects(page.click('#variant', { timeout: 1000 }));
      await page.click('#teacher-dialog button[value=cards]');
      assert.ok(await dialog_open('cards-dialog'), 'no cards dialog');
      assert.ok(!(await dialog_open('teacher-dialog')));
      await page.click('#cards-dialog button[value=cancel]');
      assert.ok(!(await dialog_open('cards-dialog')));
      assert.equal(await page.$$eval('.dialog-backdrop', (b) => b.length), 0);
      assert.deepEqual(await page.evaluate(() => taken), [], 'the lesson took a dialog\'s key');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

test('the written-out hidden characters are \\p{Cc}, \\p{Cf} and the two separators', async () => {
  const { page, context } = await open_old();
  try {
    const differing = await page.evaluate(() => {
      const ours = new RegExp(ballistics_compat.hidden_characters.source, 'u');
      const want = /[\p{Cc}\p{Cf}\u2028\u2029]/u;
      const found = [];
      for (let c = 0; c < 0x110000 && found.length < 10; ++c) {
        const s = String.fromCodePoint(c);
        if (ours.test(s) !== want.test(s)) found.push(c.toString(16));
      }
      return found;
    });
    assert.deepEqual(differing, []);
  } finally {
    await context.close();
  }
});

test('where flex boxes have no gap, margins keep the buttons apart', async () => {
  const { page, context } = await open_old();
  try {
    assert.ok(!(await page.evaluate(() =>
      document.documentElement.classList.contains('no-flex-gap'))), 'chromium has flex gap');
    await page.addStyleTag({ content: '#controls, #bar { gap: 0 !important; }' });
    await page.evaluate(() => {
      document.documentElement.classList.add('no-flex-gap');
      ballistics_page.layout();
    });
    const boxes = await page.$$eval('#bar button', (buttons) => buttons
      .filter((b) => b.getClientRects().length > 0).map((b) => b.getBoundingClientRect().toJSON()));
    assert.ok(boxes.length >= 5);
    for (const [i, a] of boxes.entries()) {
      for (const b of boxes.slice(i + 1)) {
        const apart = Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom,
          a.top - b.bottom);
        assert.ok(apart >= 5, `buttons ${apart} px apart`);
      }
    }
  } finally {
    await context.close();
  }
});
