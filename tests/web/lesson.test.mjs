// The page's own parts in chromium: its layout on the screens schools have, its buttons, the
// projector palette, the touch pad, the screen reader and accessibility.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { launch, open_page, reader_lines, play, settle, compare_canvas, trial_on_pad }
  from './page.mjs';
import { headless, scripts, hit, closing } from './agreement.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));

// Every button shown, as rectangles, with its text's size.
function visible_buttons(page) {
  return page.$$eval('button', (buttons) => buttons
    .filter((b) => b.getClientRects().length > 0)
    .map((b) => {
      const r = b.getBoundingClientRect();
      return { name: b.textContent || b.getAttribute('aria-label'), key: 'key' in b.dataset,
        x: r.x, y: r.y, w: r.width, h: r.height, text: parseFloat(getComputedStyle(b).fontSize) };
    }));
}

// A new window size, once the page has laid itself out for it.
async function resize(page, width, height) {
  await page.setViewportSize({ width, height });
  await page.waitForFunction(([w, h]) => innerWidth === w && innerHeight === h &&
    document.querySelector('main').style.width === `${w}px`, [width, height]);
}

const in_full_screen = (page) => page.evaluate(() => document.fullscreenElement !== null);

// Every screen a class has, touch screens among them: the picture is 4:3, with the pad hidden
// the largest 4:3 area in full screen and nearly so in a window, with the pad shown across the
// whole width of a phone held upright and at least half the largest elsewhere. No button lies
// over the picture or another button, and every one is inside the window or on the page it
// scrolls to; the pad's keys stay a finger high, and no button's text is smaller than the body's
// 15 px, `text` px on a large screen. In full screen on a 4:3 screen, where the bar gives way, a
// click on the picture brings it back, and its «Экран» leaves full screen. With a class's code
// shown (`code`) the picture keeps its size where the code fits beside the buttons. Under 240 px
// of height the page says why there is no lesson, and keeps «Экран» and «Клавиши».
test('the picture and the controls on phones, tablets, projectors and monitors', async () => {
  const desktops = [[800, 600], [1024, 768, { code: true }], [1280, 1024], [1366, 768],
    [1920, 1080, { text: 20 }], [3840, 2160, { text: 40 }], [640, 300]];
  const touch_screens = [
    // Phones held upright without the browser's bars, and with them.
    [360, 800], [390, 844], [360, 580], [360, 560], [360, 520], [375, 560], [390, 580], [412, 580],
    // Held sideways, without and with the bars.
    [800, 360], [844, 390], [640, 360], [640, 320], [640, 300], [568, 260], [568, 222],
    // Tablets, upright and sideways.
    [768, 1024], [1024, 768, { code: true }], [800, 1280], [1280, 800], [1180, 820, { code: true }],
  ];
  for (const [touch, viewports] of [[false, desktops], [true, touch_screens]]) {
    const { page, context, errors } = await open_page(browser,
      touch ? { hasTouch: true, isMobile: true } : {});
    const leave_full_screen = async () => {
      await page.evaluate(() => document.exitFullscreen());
      await page.waitForFunction(() => document.fullscreenElement === null);
    };
    try {
      for (const [width, height, { code = false, text = 15 } = {}] of viewports) {
        await resize(page, width, height);
        for (const full of [false, true]) {
          if (full !== (await in_full_screen(page))) {
            if (full) await page.keyboard.press('Alt+Enter');
            else await leave_full_screen();
            await page.waitForFunction((f) => (document.fullscreenElement !== null) === f, full);
            await page.evaluate(() => new Promise(requestAnimationFrame));
          }
          for (const pad of [false, true]) {
            if (pad !== (await page.isVisible('#pad'))) {
              await page.evaluate(() => document.getElementById('pad-switch').click());
            }
            const where = `${width} × ${height}${touch ? ', touch' : ''}` +
              `${full ? ', full screen' : ''}${pad ? ', pad' : ''}`;
            if (height < 240) {
              assert.ok(await page.isVisible('#too-small'), `${where}: no word of why`);
              assert.match(await page.textContent('#too-small'), /Поверните телефон/);
              const buttons = await visible_buttons(page);
              assert.deepEqual(buttons.map((b) => b.name).sort(), ['Клавиши', 'Экран'], where);
              await controls_in_reach(page, buttons, null, where);
              continue;
            }
            const picture = await page.locator('#picture').boundingBox();
            const largest = Math.min(width, height * 4 / 3);
            const share = picture.width / largest;
            assert.ok(Math.abs(picture.width * 3 - picture.height * 4) < 1, `${where}: not 4:3`);
            if (!pad) {
              // A strip of buttons a finger high under the picture of a 4:3 window costs more.
              const least = full ? 0.999 : touch ? 0.93 : 0.94;
              assert.ok(share >= least, `${where}: the picture ${share}`);
            } else if (width < height) {
              assert.ok(picture.x === 0 && picture.width === width,
                `${where}: the picture ${picture.width} wide at ${picture.x}`);
            } else {
              assert.ok(share >= 0.5, `${where}: the picture ${share} beside the pad`);
            }
            const buttons = await visible_buttons(page);
            if (pad) assert.equal(buttons.length, 24, `${where}: a button missing`);
            await controls_in_reach(page, buttons, picture, where);
            for (const b of buttons) {
              assert.ok(b.text >= (b.key ? 15 : text), `${where}: «${b.name}» in ${b.text} px`);
            }
            if (code) {
              // As a class's lesson shows it: a pupil's page from the number's prompt on,
              // without «Вариант», «Класс» and «Учителю», and the code after the first hit.
              await page.evaluate(() => {
                ballistics_class.pupils_page(true);
                ballistics_class.started('Баллистика — № 7 · вариант 88', 4821);
              });
              const pupils = await page.locator('#picture').boundingBox();
              await page.evaluate(() => ballistics_class.show_code('7KQ3-M9XD-2F'));
              const coded = await page.locator('#picture').boundingBox();
              const beside = await page.evaluate(() => {
                const [c, b] = ['#result-code', '#bar'].map((s) =>
                  document.querySelector(s).getBoundingClientRect());
                return c.top < b.bottom && b.top < c.bottom;
              });
              // In a strip under the picture the code goes beside the buttons.
              if (beside || pad) {
                assert.deepEqual(coded, pupils, `${where}: the picture moved for the code`);
              }
              if (!pad && !full) assert.ok(beside, `${where}: the code not beside the buttons`);
              await controls_in_reach(page, await visible_buttons(page), coded, `${where}, code`);
              await page.evaluate(() => {
                ballistics_class.show_code('');
                ballistics_class.started('Баллистика', 0);
                ballistics_class.pupils_page(false);
              });
            }
            if (pad && touch) {
              for (const b of buttons.filter((b) => b.key)) {
                assert.ok(b.h >= 32, `${where}: the key «${b.name}» ${b.h} high`);
              }
            }
            if (!pad && full && buttons.length === 0) {
              await page.click('#picture');
              const called = await visible_buttons(page);
              assert.ok(called.some((b) => b.name === 'Экран'), `${where}: no bar on a click`);
              await controls_in_reach(page, called, null, `${where}, the bar called`);
              await page.click('#full');
              await page.waitForFunction(() => document.fullscreenElement === null);
              assert.equal((await visible_buttons(page)).length, 7, `${where}: the bar went`);
              await page.keyboard.press('Alt+Enter');
              await page.waitForFunction(() => document.fullscreenElement !== null);
              await page.evaluate(() => new Promise(requestAnimationFrame));
              assert.deepEqual(await visible_buttons(page), [],
                `${where}: the bar stays after full screen is left and entered again`);
            }
          }
        }
      }
      if (await in_full_screen(page)) await leave_full_screen();
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});

// No button over the picture (unless `picture` is null) or over another, and each inside the
// window across and within the page's height, which the page scrolls to where it is taller.
async function controls_in_reach(page, buttons, picture, where) {
  const [page_w, page_h] = await page.evaluate(() => [document.scrollingElement.scrollWidth,
    document.scrollingElement.scrollHeight]);
  const w = await page.evaluate(() => innerWidth);
  assert.ok(page_w <= w, `${where}: the page scrolls sideways`);
  const over = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  const scrolled = await page.evaluate(() => scrollY);
  for (const [i, b] of buttons.entries()) {
    const top = b.y + scrolled;
    if (picture) {
      assert.ok(!over(b, { x: picture.x, y: picture.y, w: picture.width, h: picture.height }),
        `${where}: «${b.name}» over the picture`);
    }
    for (const other of buttons.slice(i + 1)) {
      assert.ok(!over(b, other), `${where}: «${b.name}» over «${other.name}»`);
    }
    assert.ok(b.x >= 0 && top >= 0 && b.x + b.w <= w && top + b.h <= page_h,
      `${where}: «${b.name}» out of reach at ${b.x}, ${top} on a page of ${page_w} × ${page_h}`);
  }
}

test('a window too small for the lesson says so, and the lesson returns when it grows', async () => {
  const { page, context } = await open_page(browser, { viewport: { width: 300, height: 200 } });
  try {
    assert.ok(await page.isVisible('#too-small'), 'no word of why');
    assert.match(await page.textContent('#too-small'), /слишком маленькое/);
    assert.ok(!(await page.isVisible('#picture')), 'a picture too small to see');
    await resize(page, 320, 240);
    assert.ok(!(await page.isVisible('#too-small')), 'the sentence stays');
    assert.ok((await page.locator('#picture').boundingBox()).width > 200, 'no picture');
    for (const b of await visible_buttons(page)) assert.ok(b.y + b.h <= 240, `«${b.name}» cut`);
    // With the pad the window is too short for everything: the page scrolls to every key.
    await page.click('#pad-switch');
    const end = await page.evaluate(() => [document.scrollingElement.scrollWidth,
      document.scrollingElement.scrollHeight]);
    assert.ok(end[1] > 240, 'the page does not scroll');
    for (const b of await visible_buttons(page)) {
      assert.ok(b.x >= 0 && b.x + b.w <= end[0] && b.y >= 0 && b.y + b.h <= end[1],
        `«${b.name}» out of reach`);
    }
  } finally {
    await context.close();
  }
});

test('a tablet shows the pad by itself, its keys a finger wide, and plays a trial by taps', async () => {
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
    await trial_on_pad(page, tap, ['1', '0', '.', '5', '8', 'Backspace', '9']);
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

// At the menu, a key with the focus on a button or on none: Enter and Space press a focused
// button and nothing else; any other key, and any key with no button focused, is the lesson's.
test('the buttons take Enter and Space when focused, the lesson every other key', async () => {
  const cases = [
    { focus: 'pad-switch', key: 'Enter', pad: true, selected: 'ДЕМОНСТРАЦИЯ' },
    { focus: 'pad-switch', key: 'Space', pad: true, selected: 'ДЕМОНСТРАЦИЯ' },
    { focus: 'pad-switch', key: 'ArrowDown', pad: false, selected: 'КРАТКОЕ УСЛОВИЕ' },
    { focus: 'palette', key: 'ArrowUp', pad: false, selected: 'ВЫХОД' },
    { focus: null, key: 'Enter', pad: false, selected: null },
  ];
  for (const c of cases) {
    const { page, context } = await open_page(browser);
    try {
      await play(page, 'Space wait:3.5', 0.5);
      const shown_before = await page.evaluate(() => shown.count);
      if (c.focus) {
        // Tab, as a keyboard user reaches a button, so that its ring shows.
        while (await page.evaluate(() => document.activeElement.id) !== c.focus) {
          await page.keyboard.press('Tab');
        }
        const ring = await page.$eval(`#${c.focus}`, (b) => getComputedStyle(b).outlineStyle);
        assert.equal(ring, 'solid', `no focus ring on #${c.focus}`);
      }
      await page.keyboard.press(c.key);
      await settle(page, 0.5);
      const what = `${c.key} with ${c.focus ?? 'no button'} focused`;
      assert.equal(await page.isVisible('#pad'), c.pad, `${what}: the pad`);
      const note = (await reader_lines(page))[25];
      if (c.selected) {
        assert.equal(note, `выбрано: ${c.selected}`, what);
      } else {
        assert.ok(!note.startsWith('выбрано'), `${what}: the lesson stayed at the menu`);
        assert.ok((await page.evaluate(() => shown.count)) > shown_before);
      }
      if (c.pad) {
        assert.ok(await page.evaluate(() => document.activeElement === document.body),
          `${what}: the focus stayed on the button`);
      }
    } finally {
      await context.close();
    }
  }
});

// The colours of palette.h, as 0xRRGGBB.
function palette(name) {
  const source = readFileSync(new URL('../../platform/palette.h', import.meta.url), 'utf8');
  const body = source.match(new RegExp(`${name}\\[16\\] = \\{([^}]*)\\}`))[1];
  return body.match(/0x[0-9A-F]{6}/gi).map(Number);
}

test('F9 and «Светлый фон» switch the canvas and the snapshot to the projector palette', async () => {
  const menu = scripts[0];
  const want = headless(menu.keys, menu.settle);
  const ega = palette('ega_palette'), bright = palette('projector_palette');
  const to_bright = ega.map((c, i) => [c, bright[i]]);
  const { page, context } = await open_page(browser);
  try {
    await play(page, menu.keys, 0.5);
    await page.keyboard.press('F9');
    await page.waitForFunction(() => document.getElementById('palette').ariaPressed === 'true');
    assert.equal((await compare_canvas(page, want.png, to_bright)).difference, null,
      'the canvas is not in the projector palette');
    assert.equal((await reader_lines(page))[25], 'выбрано: ДЕМОНСТРАЦИЯ', 'the lesson heard F9');

    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#snapshot')]);
    const png = readFileSync(await download.path());
    const corner = await page.evaluate(async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const cx = c.getContext('2d');
      cx.drawImage(image, 0, 0);
      const [r, g, b] = cx.getImageData(c.width - 1, c.height - 1, 1, 1).data;
      return r << 16 | g << 8 | b;
    }, png.toString('base64'));
    assert.equal(corner, bright[0], 'the snapshot is not in the projector palette');

    await page.click('#palette');
    assert.equal(await page.getAttribute('#palette', 'aria-pressed'), 'false');
    assert.equal((await compare_canvas(page, want.png)).difference, null);
  } finally {
    await context.close();
  }
});

// What a screen reader hears, in order, through a whole trial: each screen's rows as they
// change, then while the pupil types only each character or "стёрто", then the flight's rows
// and the verdict.
test('the reader says only what typing changed, and all else as the screen changes', async () => {
  const { page, context } = await open_page(browser);
  try {
    await page.evaluate(() => {
      window.heard = [];
      new MutationObserver(() => heard.push([...document.querySelectorAll('#said > div')]
        .map((d) => d.textContent)))
        .observe(document.getElementById('said'), { childList: true });
    });
    await play(page, 'Space wait:3.5 Down Enter wait:1', 0.5);
    const heard = () => page.evaluate(() => heard);
    const at_prompt = (await heard()).length;
    const statement = (await heard()).flat();
    assert.ok(statement.includes('выбрано: ДЕМОНСТРАЦИЯ'));
    assert.ok(statement.includes('выбрано: КРАТКОЕ УСЛОВИЕ'));
    assert.ok(statement.some((t) => t.includes('Введите скорость мишени')), statement.join('\n'));

    // Typed at once, as a quick typist does, the keys are still heard one by one.
    await page.keyboard.type('10. ');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('58');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('9');
    await settle(page, 0.5);
    const typing = [['1'], ['0'], ['.'], ['пробел'], ['стёрто'], ['5'], ['8'], ['стёрто'], ['9']];
    assert.deepEqual((await heard()).slice(at_prompt), typing);
    assert.ok((await reader_lines(page)).some((l) => l.includes('10.59')),
      'the rows to read at leisure keep up with the typing');

    await page.keyboard.press('Enter');
    await sleep(4);
    await settle(page, 0.5);
    const flight = (await heard()).slice(at_prompt + typing.length).flat();
    assert.equal(flight.at(-1), 'снаряд попал в мишень', flight.join('\n'));
    assert.ok(flight.some((t) => t.includes('ПРОБЕЛ(продолжение)')), flight.join('\n'));
  } finally {
    await context.close();
  }
});

test('the reader says the menu selection after Down, and only the rows that changed', async () => {
  const { page, context } = await open_page(browser);
  try {
    assert.equal(await page.getAttribute('#said', 'aria-live'), 'polite');
    await play(page, 'Space wait:3.5');
    assert.equal((await reader_lines(page))[25], 'выбрано: ДЕМОНСТРАЦИЯ');
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => document.getElementById('said').textContent.includes('КРАТКОЕ'));
    await settle(page, 0.5);
    assert.deepEqual(await page.$$eval('#said > div', (l) => l.map((d) => d.textContent)),
      ['выбрано: КРАТКОЕ УСЛОВИЕ']);
  } finally {
    await context.close();
  }
});

test('«Клавиши» shows the pad on a desktop, «Снимок» downloads a 1280 × 960 PNG', async () => {
  const { page, context } = await open_page(browser);
  try {
    assert.ok(!(await page.isVisible('#pad')), 'a desktop starts without the pad');
    await page.click('#pad-switch');
    assert.ok(await page.isVisible('#pad'));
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

// A hidden tab, or a frame out of sight, gets no animation frames, which the page draws its
// pictures for; it once waited for them for good, and a flight there never came to its verdict.
test('a page that gets no animation frames still flies a trial to its verdict', async () => {
  const want = headless(hit.keys, hit.settle);
  const { page, context, errors } = await open_page(browser, {}, '', () => {
    window.requestAnimationFrame = () => 0;
    window.cancelAnimationFrame = () => {};
  });
  try {
    await play(page, hit.keys);
    assert.equal((await compare_canvas(page, want.png)).difference, null);
    assert.ok((await reader_lines(page)).join('\n').includes('снаряд попал в мишень'));
    // What waits for the frame with the verdict, as a learning platform's commit, runs too.
    await page.evaluate(() => new Promise((done) => ballistics_page.after_frame(done)));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// What a reader browsing the page meets: each of the screen's rows once, once the live region
// has spoken, and the pad's keys by names in words.
test('the accessibility tree holds each row once and names the pad\'s keys', async () => {
  const { page, context } = await open_page(browser);
  try {
    await play(page, 'Space wait:3.5', 0.5);
    await sleep(7.5);
    const client = await context.newCDPSession(page);
    const { nodes } = await client.send('Accessibility.getFullAXTree');
    const texts = nodes.filter((n) => !n.ignored && n.role?.value === 'StaticText')
      .map((n) => n.name?.value.trim());
    for (const row of ['ДЕМОНСТРАЦИЯ', 'КРАТКОЕ УСЛОВИЕ', 'выбрано: ДЕМОНСТРАЦИЯ']) {
      assert.equal(texts.filter((t) => t === row).length, 1, `«${row}» in ${texts.join(' | ')}`);
    }
    await page.click('#pad-switch');
    for (const name of ['Esc, выход', 'точка']) {
      assert.ok(await page.getByRole('button', { name, exact: true }).isVisible(), name);
    }
  } finally {
    await context.close();
  }
});

// axe-core, every rule it runs by default, on each screen in the desktop's layout and in a
// tablet's, with the pad.
test('axe-core finds nothing on the title, menu, brief statement, solution and stop report', async () => {
  const axe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  const screens = [
    { name: 'title', keys: '' },
    { name: 'menu', keys: scripts[0].keys },
    { name: 'brief statement', keys: 'Space wait:3.5 Down Enter wait:1' },
    { name: 'solution', keys: scripts[1].keys },
    { name: 'stop report', keys: closing.keys },
  ];
  for (const s of screens) {
    const { page, context } = await open_page(browser);
    try {
      await play(page, s.keys, 0.5);
      await page.addScriptTag({ content: axe });
      for (const layout of ['desktop', 'tablet']) {
        if (layout === 'tablet') {
          await resize(page, 1024, 768);
          await page.click('#pad-switch');
        }
        const violations = await page.evaluate(async () =>
          (await axe.run(document)).violations.map((v) =>
            `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
        assert.deepEqual(violations, [], `${s.name}, ${layout}`);
      }
    } finally {
      await context.close();
    }
  }
});
