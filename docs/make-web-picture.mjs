// The pictures of the page for the README: a 4:3 classroom projector of 1024 × 768 in full
// screen at the menu, in the projector palette (F9), a tablet held sideways and upright with its touch pad, a trial at
// 10.59 m/s typed on it, and a class's pupil's code and the teacher's table of codes.
//   node docs/make-web-picture.mjs build-web/ballistics.html docs
// (after ./web.sh --build and, in tests/web, npm ci)
import { join, resolve } from 'node:path';

process.env.BALLISTICS_PAGE = resolve(process.argv[2] ?? 'build-web/ballistics.html');
const folder = process.argv[3] ?? 'docs';
const { launch, open_page, play, trial_on_pad } = await import('../tests/web/page.mjs');

const browser = await launch();
try {
  {
    const { page, context } = await open_page(browser, { viewport: { width: 1024, height: 768 } });
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await play(page, 'Space wait:3.5');
    await page.keyboard.press('F9');
    await page.screenshot({ path: join(folder, 'web-projector.png') });
    await context.close();
  }
  for (const [name, width, height] of [['web-tablet.png', 1024, 768],
    ['web-tablet-upright.png', 768, 1024]]) {
    const { page, context } = await open_page(browser,
      { viewport: { width, height }, hasTouch: true, isMobile: true });
    const tap = (key) => page.tap(`#pad button[data-key="${key}"]`);
    await trial_on_pad(page, tap, ['1', '0', '.', '5', '9']);
    await page.screenshot({ path: join(folder, name) });
    await context.close();
  }
  // A class's pupil 7 after the hit, the code beside the picture, and the teacher's
  // «Проверить коды» with a chat's codes pasted in.
  {
    let { page, context } = await open_page(browser, { viewport: { width: 1280, height: 800 } },
      '#class=4821&pupil=7');
    await play(page, 'Space wait:3.5 Down Enter wait:1 "16.61" Enter wait:5');
    await page.screenshot({ path: join(folder, 'web-class-code.png') });
    const code = await page.$eval('#result-code output', (o) => o.textContent);
    await context.close();
    // The teacher's page is the plain one: a pupil's has no «Учителю».
    ({ page, context } = await open_page(browser, { viewport: { width: 1280, height: 800 } }));
    await page.click('#teacher');
    await page.getByRole('button', { name: 'Проверить коды' }).click();
    const dialog = page.getByRole('dialog', { name: 'Проверить коды' });
    await dialog.getByLabel('Код класса').fill('4821');
    await dialog.getByLabel('Ответы учеников').fill('[10:02] Петров Иван: ' + code +
      '\n[10:03] Сидорова Маша: мой код 5422-HP72-8N\n[10:05] Козлов Денис: Z0AA-EPTH-W2\n' +
      '[10:07] Орлова Аня: m6t9-ybys-97\n[10:09] Белов Кирилл: 1PKX-1K2C-PP\n');
    await dialog.getByRole('button', { name: 'Проверить' }).click();
    await page.screenshot({ path: join(folder, 'web-class-codes.png') });
    await context.close();
  }
} finally {
  await browser.close();
}
