// The page on every screen: the touch layout on phones, tablets and zoomed pages (targets a
// finger takes, type that reads, the eye's order the keyboard's, nothing sideways), the form
// grown on a big screen, the zoom that enlarges, rotation that keeps the work, a minimum font
// size that cuts nothing, and axe's WCAG 2.2 rules.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { startServer } from '../serve.mjs';
import {
  Face,
  WHITE,
  browserNames,
  byName,
  contrast,
  inEachBrowser,
  launch,
  siteFolder,
} from './face.mjs';
import {
  BIG_SCREEN,
  BUTTONS,
  CHECK_BOXES,
  DESKTOP,
  FOCUS_ORDER,
  LABELS,
  PHONE_LANDSCAPE,
  PHONE_PORTRAIT,
  SLIDERS,
  TABLET,
  TEXT_BOXES,
  TITLE,
  TOUCH_ORDER,
  TOUCH_TARGET,
  canvasFit,
  inView,
  measure,
  pageWidth,
  settled,
  tap,
  trail,
  wcagViolations,
  zoomed,
} from './screens.mjs';

// The form at its own size: 12000 x 8500 twips.
const FORM_WIDTH = 800;
const FORM_HEIGHT = 8500 / 15;

// Touch tablets on their sides, each large enough for the form at its own places.
const TOUCH_TABLETS = [
  [1024, 768],
  [1180, 820],
  [1366, 1024],
];

// The tablet upright: the equation and the cross points side by side under the picture, the
// scale and the colour two groups a row below them.
const TABLET_COLUMNS = ['ABG_TXT(0)', 'color_HSB(0)'];

// What the core's access keys and the start-up names are, as the desktop-sized page has them.
const ACCESS_KEYS = {
  exit_BTN: 'Alt+X',
  CLS_BTN: 'Alt+C',
  ABCDtoABG_BTN: 'Alt+E',
  ABGtoABCD_BTN: 'Alt+P',
};

// Every target at least 44 x 44, a slider's arrows 44 long; entry texts at least 16 CSS
// pixels, captions at least 12; nothing sideways.
async function assertTouchLayout(face) {
  const m = await measure(face);
  for (const name of [...TEXT_BOXES, ...BUTTONS, ...CHECK_BOXES, ...SLIDERS]) {
    assert.ok(
      m[name].width >= TOUCH_TARGET - 0.5 && m[name].height >= TOUCH_TARGET - 0.5,
      `${name} is ${m[name].width} x ${m[name].height}`,
    );
  }
  for (const name of SLIDERS) {
    assert.equal(m[name].arrows.length, 2, name);
    for (const arrow of m[name].arrows) {
      assert.ok(
        arrow.width >= TOUCH_TARGET - 0.5 && arrow.height >= TOUCH_TARGET - 0.5,
        `${name}'s arrow is ${arrow.width} x ${arrow.height}`,
      );
    }
  }
  for (const name of TEXT_BOXES)
    assert.ok(m[name].fontSize >= 16 - 0.01, `${name} in ${m[name].fontSize} px`);
  for (const name of [...BUTTONS, ...CHECK_BOXES, ...LABELS, TITLE]) {
    assert.ok(m[name].fontSize >= 12 - 0.01, `${name} in ${m[name].fontSize} px`);
  }
  const names = await face.page.$$eval('.group-name', (all) =>
    all.map((e) => parseFloat(getComputedStyle(e).fontSize)),
  );
  assert.equal(names.length, 11);
  for (const size of names) assert.ok(size >= 12, `a group's name in ${size} px`);
  const page = await pageWidth(face);
  assert.ok(page.scrollWidth <= page.innerWidth, `no sideways scrolling: ${JSON.stringify(page)}`);
  for (const [name, r] of Object.entries(m)) {
    assert.ok(
      r.left >= -0.5 && r.right <= page.innerWidth + 0.5,
      `${name} within the window: ${r.left}..${r.right}`,
    );
  }
  // The picture square, under the banner and whole in the window, on an upright window in
  // no more than its upper half; one canvas pixel a device pixel.
  const picture = m.Picture1;
  const height = await face.page.evaluate(() => innerHeight);
  assert.ok(
    Math.abs(picture.width - picture.height) < 1,
    `picture ${picture.width} x ${picture.height}`,
  );
  assert.ok(
    picture.top >= m[TITLE].bottom - 0.5 && picture.top >= 0 && picture.bottom <= height + 0.5,
    `picture ${picture.top}..${picture.bottom} under the banner, in a window ${height} high`,
  );
  if (page.innerWidth <= height)
    assert.ok(picture.bottom <= height / 2 + 0.5, `picture down to ${picture.bottom} of ${height}`);
  assert.ok(picture.width >= 0.3 * Math.min(page.innerWidth, height), `picture ${picture.width}`);
  const canvas = await canvasFit(face);
  assert.ok(
    Math.abs(canvas.width - canvas.cssWidth * canvas.ratio) <= 0.5,
    `canvas ${canvas.width} pixels shown in ${canvas.shownWidth} CSS pixels at ${canvas.ratio}`,
  );
  return m;
}

// The eye's order in the touch layout, the banner first: each control below the one before it
// or to its right on the same row, or at the top of a column to the right, where the layout
// begins one (`columnStarts`: the controls that do).
function assertReadingOrder(m, columnStarts) {
  const order = TOUCH_ORDER;
  const starts = [];
  for (let i = 1; i < order.length; i++) {
    const a = m[order[i - 1]];
    const b = m[order[i]];
    const below = b.top >= a.bottom - 1;
    const sameRow =
      Math.abs(b.top + b.height / 2 - a.top - a.height / 2) < 1 && b.left >= a.right - 1;
    const nextColumn = b.left >= a.right - 1 && b.top < a.top;
    if (nextColumn && !sameRow) starts.push(order[i]);
    assert.ok(
      below || sameRow || nextColumn,
      `${order[i]} comes after ${order[i - 1]} on the screen`,
    );
  }
  assert.deepEqual(starts, columnStarts, 'where columns begin');
  // The equation's labels after their boxes: [a] x+, [b] y+ ...
  for (const [box, label] of [
    ['ABC_TXT(0)', 'Label(0)'],
    ['D_TXT', 'LastLabel'],
  ]) {
    assert.ok(
      m[label].left >= m[box].right - 1 && Math.abs(m[label].top - m[box].top) < 1,
      `${label} after ${box}`,
    );
  }
}

async function assertNamesKept(face) {
  const m = await measure(face);
  for (const name of [TITLE, ...FOCUS_ORDER, ...LABELS]) assert.ok(m[name], `${name} is there`);
  for (const name of [...SLIDERS, ...TEXT_BOXES, ...CHECK_BOXES])
    assert.ok(m[name].name, `${name} has a name`);
  for (const [name, keys] of Object.entries(ACCESS_KEYS)) assert.equal(m[name].keys, keys, name);
}

// By touch: a conversion, a slider step by tapping its arrow, and a tap just below an arrow
// that moves nothing.
async function assertWorksByTouch(face) {
  await tap(face, await inView(face, 'ABC_TXT(1)'));
  await face.page.$eval(byName('ABC_TXT(1)'), (box) => box.select());
  await face.page.keyboard.type('2');
  await tap(face, await inView(face, 'ABCDtoABG_BTN'));
  assert.deepEqual(await face.crossPoints(), ['-1', '-0.5', '-1']);
  assert.ok((await face.colours()).counts[WHITE] > 100, 'drawn');
  const slider = await inView(face, 'ABC_HSB(1)');
  await tap(face, slider.arrows[1]);
  assert.equal(await face.value('ABC_HSB(1)'), 101);
  assert.equal(await face.text('ABC_TXT(1)'), '0.2513');
  // A finger just below a slider's arrow may still be taken for the arrow, never for the next
  // slider or for any other.
  const others = SLIDERS.filter((name) => name !== 'ABG_HSB(0)');
  const values = async () => Promise.all(others.map((name) => face.value(name)));
  const before = await values();
  await tap(face, (await inView(face, 'ABG_HSB(0)')).arrows[1], 6);
  assert.deepEqual(await values(), before, 'a tap 6 px below an arrow moves no other slider');
}

inEachBrowser('layouts', (context) => {
  for (const [title, window, columns] of [
    ['a phone upright', PHONE_PORTRAIT, []],
    ['a phone on its side', PHONE_LANDSCAPE, ['ABC_TXT(0)']],
    ['a tablet', TABLET, TABLET_COLUMNS],
  ]) {
    test(`${title}, ${window.width} x ${window.height}: the touch layout, by touch`, async () => {
      const face = await context.open(window);
      try {
        const m = await assertTouchLayout(face);
        assertReadingOrder(m, columns);
        await assertNamesKept(face);
        // The form takes the window's width, not a corner of it.
        const form = await face.box('#form');
        assert.ok(form.width >= 0.95 * window.width, `form ${form.width} of ${window.width}`);
        await assertWorksByTouch(face);
        assert.deepEqual(await wcagViolations(face, { targetSize: true }), []);
        assert.deepEqual(face.errors, []);
      } finally {
        await face.close();
      }
    });
  }

  // A screen whose main pointer is a finger gets the touch layout at any size: a touch tablet
  // on its side as large as the form and more; without touch the same window has the form at
  // its own places. (Firefox emulates no touch screen here: see below.)
  test('touch tablets of every size get the touch layout', async (t) => {
    if (context.name !== 'chromium') {
      t.skip('Firefox: a coarse pointer by its preference, below');
      return;
    }
    for (const [width, height] of TOUCH_TABLETS) {
      for (const hasTouch of [true, false]) {
        const face = await context.open({ width, height, deviceScaleFactor: 2, hasTouch });
        try {
          const touch = await face.page.$eval('#form', (f) => f.classList.contains('touch'));
          assert.equal(
            touch,
            hasTouch,
            `${width} x ${height}${hasTouch ? ' with' : ' without'} touch`,
          );
          if (hasTouch) await assertTouchLayout(face);
        } finally {
          await face.close();
        }
      }
    }
  });

  // The bars span the phone's width: a finger that swipes up over one scrolls the page, as it
  // does anywhere else, and moves no slider.
  test('a swipe over a slider scrolls the page and moves nothing', async () => {
    const face = await context.open(PHONE_PORTRAIT);
    try {
      const values = async () => Promise.all(SLIDERS.map((name) => face.value(name)));
      const before = await values();
      const bar = await inView(face, 'ABG_HSB(1)');
      const x = bar.arrows[0].right + 10; // on the track, by the Min end
      const y = bar.top + bar.height / 2;
      const touch = face.page.touchscreen;
      await touch.touchStart(x, y);
      for (let step = 1; step <= 10; step++) await touch.touchMove(x, y - 30 * step);
      await touch.touchEnd();
      // Firefox's headless touch does not scroll a page at all; Chromium's does.
      const start = bar.scrolledTo;
      if (context.name === 'chromium')
        await face.page.waitForFunction((y) => window.scrollY > y + 50, { timeout: 3000 }, start);
      await new Promise((resume) => setTimeout(resume, 700)); // past the time a held press repeats
      assert.deepEqual(await values(), before);
    } finally {
      await face.close();
    }
  });

  // The focus frame goes round the focused control wherever the layout put it, also after
  // the page has scrolled and after a rotation.
  test('the focus frame follows its control in the touch layout', async () => {
    const face = await context.open(PHONE_PORTRAIT);
    try {
      const frameOn = async (name) => {
        await face.page.evaluate(
          () => new Promise((frame) => requestAnimationFrame(() => requestAnimationFrame(frame))),
        );
        const [frame, control] = await Promise.all([
          face.box('#focus-frame'),
          face.box(byName(name)),
        ]);
        for (const edge of ['x', 'y', 'width', 'height']) {
          assert.ok(
            Math.abs(frame[edge] - control[edge]) < 1,
            `${name}: the frame's ${edge} ${frame[edge]} against ${control[edge]}`,
          );
        }
      };
      const tabTo = async (name) => {
        for (let i = 0; i < 40 && (await face.focused()) !== name; i++)
          await face.page.keyboard.press('Tab');
        assert.equal(await face.focused(), name);
      };
      await tabTo('ABC_CHK(0)');
      await frameOn('ABC_CHK(0)');
      await tabTo('exit_BTN'); // below the fold
      await frameOn('exit_BTN');
      await face.page.keyboard.down('Shift');
      for (let i = 0; i < 40 && (await face.focused()) !== 'ABC_CHK(0)'; i++)
        await face.page.keyboard.press('Tab');
      await face.page.keyboard.up('Shift');
      await frameOn('ABC_CHK(0)');
      await face.page.setViewport(PHONE_LANDSCAPE);
      await settled(face);
      await frameOn('ABC_CHK(0)');
      // On the kept picture, also with the page scrolled under it.
      await face.page.$eval(`${byName('Picture1')} canvas`, (canvas) => canvas.focus());
      await face.page.keyboard.press('Shift');
      await frameOn('Picture1');
      await face.page.evaluate(async () => {
        window.scrollTo(0, 600);
        await new Promise((frame) => requestAnimationFrame(() => requestAnimationFrame(frame)));
      });
      assert.ok((await face.page.evaluate(() => window.scrollY)) > 100, 'scrolled');
      await frameOn('Picture1');
    } finally {
      await face.close();
    }
  });

  // Exit by a tap on a phone: the form goes, the end page alone shows, as at the form's places.
  test('Exit in the touch layout leaves the end page alone', async () => {
    const face = await context.open(PHONE_PORTRAIT);
    try {
      await tap(face, await inView(face, 'exit_BTN'));
      await face.page.waitForFunction(() => !document.getElementById('ended').hidden, {
        timeout: 3000,
      });
      const form = await face.page.$eval('#form', (f) => f.getBoundingClientRect().height);
      assert.equal(form, 0, 'the form no longer shows');
    } finally {
      await face.close();
    }
  });

  test('320 CSS pixels wide: one column, nothing sideways', async () => {
    const face = await context.open({ width: 320, height: 640, deviceScaleFactor: 4 });
    try {
      const m = await assertTouchLayout(face);
      assertReadingOrder(m, []);
    } finally {
      await face.close();
    }
  });

  test('zoomed to 200 %, every text twice as large and the touch layout', async () => {
    const window = { width: 1280, height: 800, deviceScaleFactor: 1 };
    const sizes = async (face) => {
      const m = await measure(face);
      const ratio = await face.page.evaluate(() => devicePixelRatio);
      const out = {};
      for (const name of [TITLE, ...TEXT_BOXES, ...BUTTONS, ...CHECK_BOXES, ...LABELS])
        out[name] = m[name].fontSize * ratio;
      return out;
    };
    const plain = await context.open(window);
    let atOne;
    try {
      atOne = await sizes(plain);
      assert.equal(await plain.page.$eval('#form', (f) => f.classList.contains('touch')), false);
    } finally {
      await plain.close();
    }
    const face = await context.open(zoomed(window, 200));
    try {
      const atTwo = await sizes(face);
      for (const [name, size] of Object.entries(atOne)) {
        assert.ok(
          atTwo[name] >= 2 * size - 0.1,
          `${name}: ${atTwo[name]} device pixels at 200 % against ${size}`,
        );
      }
      const m = await assertTouchLayout(face);
      assertReadingOrder(m, ['ABC_TXT(0)']);
    } finally {
      await face.close();
    }
  });

  test('a big screen: the form grown, centred, its picture drawn at the grown size', async () => {
    const face = await context.open(BIG_SCREEN);
    try {
      const form = await face.box('#form');
      const scale = form.width / FORM_WIDTH;
      assert.ok(scale >= 1.5, `grown ${scale} times`);
      assert.ok(Math.abs(form.height - FORM_HEIGHT * scale) < 1, 'its proportions kept');
      assert.ok(
        Math.abs(form.x - (BIG_SCREEN.width - form.x - form.width)) <= 1.5,
        `centred across: ${form.x}`,
      );
      assert.ok(
        Math.abs(form.y - (BIG_SCREEN.height - form.y - form.height)) <= 1.5,
        `centred up and down: ${form.y}`,
      );
      assert.ok(form.width <= BIG_SCREEN.width && form.height <= BIG_SCREEN.height);
      // Every control grows with it: the title at its place, scaled.
      const title = await face.box(byName('Title_LBL'));
      assert.ok(
        Math.abs(title.x - form.x - (7700 / 15) * scale) < 1 &&
          Math.abs(title.width - (4000 / 15) * scale) < 1,
      );
      await face.alt('E');
      const canvas = await canvasFit(face);
      assert.ok(
        Math.abs(canvas.width - canvas.cssWidth) <= 0.5,
        `canvas ${canvas.width} in ${canvas.shownWidth}`,
      );
      assert.ok(canvas.width >= 467 * 1.5);
      assert.ok(
        (await face.colours()).counts[WHITE] > 700 * 1.5,
        'the axes drawn at the grown size',
      );
      const page = await pageWidth(face);
      assert.ok(page.scrollWidth <= page.innerWidth);
    } finally {
      await face.close();
    }
  });

  test('the desktop-sized window keeps the form at its own size and places, centred', async () => {
    const face = await context.open(DESKTOP);
    try {
      const form = await face.box('#form');
      assert.ok(
        Math.abs(form.width - FORM_WIDTH) < 0.5 && Math.abs(form.height - FORM_HEIGHT) < 0.5,
      );
      assert.ok(Math.abs(form.x - (DESKTOP.width - FORM_WIDTH) / 2) < 1);
      const m = await measure(face);
      assert.ok(Math.abs(m['ABG_CHK(0)'].left - form.x - 11000 / 15) < 0.5);
      assert.ok(Math.abs(m['ABC_TXT(2)'].top - form.y - 7200 / 15) < 0.5);
      for (const name of [...BUTTONS, ...CHECK_BOXES, TITLE])
        assert.equal(m[name].overflows, false, `${name} shows whole`);
      assert.deepEqual(await wcagViolations(face, { targetSize: false }), []);
    } finally {
      await face.close();
    }
  });

  // The document's order is the reading order in every layout: the banner first, then, at the
  // form's own places, the focus order, each label of the equation after the box it follows;
  // in the touch layout the eye's order, group by group.
  test('a screen reader reads the banner first, then the controls in focus order', async () => {
    const expected = [TITLE];
    for (const name of FOCUS_ORDER) {
      expected.push(name);
      const label = {
        'ABC_TXT(0)': 'Label(0)',
        'ABC_TXT(1)': 'Label(1)',
        'ABC_TXT(2)': 'Label(2)',
        D_TXT: 'LastLabel',
      }[name];
      if (label) expected.push(label);
    }
    for (const [window, order] of [
      [DESKTOP, expected],
      [PHONE_PORTRAIT, TOUCH_ORDER],
      [PHONE_LANDSCAPE, TOUCH_ORDER],
    ]) {
      const face = await context.open(window);
      try {
        const shown = await face.page.$$eval('#form [data-name]', (all) =>
          all.map((e) => e.dataset.name),
        );
        assert.deepEqual(shown, order);
        const heading = await face.page.$eval('#form h1', (h) => h.dataset.name);
        assert.equal(heading, TITLE);
      } finally {
        await face.close();
      }
    }
  });

  // The three colour bars lie against each other: the line between two of them stands out
  // from the bars' own grey (3 : 1, as for any part of a control), so that the eye tells them
  // apart, and the bars stay at their places.
  test('the colour bars have an outline between them', async () => {
    const face = await context.open(DESKTOP);
    try {
      const bars = [];
      for (let i = 0; i < 3; i++) bars.push(await face.box(`${byName(`color_HSB(${i})`)} .track`));
      const form = await face.box('#form');
      const place = await face.box(byName('color_HSB(1)'));
      assert.ok(Math.abs(place.y - form.y - 850 / 15) < 0.5, 'the green bar at its place');
      for (const [upper, lower] of [
        [bars[0], bars[1]],
        [bars[1], bars[2]],
      ]) {
        // A column of pixels across the two bars' meeting, on the track, off the thumbs.
        const x = Math.round(upper.x + upper.width / 2);
        const top = Math.round(upper.y + upper.height) - 4;
        const image = await face.shot({ x, y: top, width: 1, height: 8 });
        const track = image.pixel(0, 0);
        const line = [...Array(8).keys()].some((y) => contrast(image.pixel(0, y), track) >= 3);
        assert.ok(line, `a line between the bars at ${top + 4}`);
        assert.ok(lower.y - (upper.y + upper.height) < 4);
      }
    } finally {
      await face.close();
    }
  });

  test('two rotations keep every text and the trail, the picture sharp', async () => {
    const face = await context.open(PHONE_PORTRAIT);
    try {
      await face.type('ABC_TXT(0)', '2');
      await face.alt('E');
      for (let i = 0; i < 5; i++) await face.key('ABG_HSB(1)', 'ArrowRight');
      await face.type('MaxArea_TXT', '1.5');
      const texts = async () => face.texts(...TEXT_BOXES);
      const before = { texts: await texts(), trail: await trail(face) };
      assert.ok(before.trail.lit > 1000);
      for (const window of [PHONE_LANDSCAPE, PHONE_PORTRAIT]) {
        await face.page.setViewport(window);
        await settled(face);
        assert.deepEqual(await texts(), before.texts);
        const page = await pageWidth(face);
        assert.ok(
          page.scrollWidth <= page.innerWidth && page.innerWidth === window.width,
          `the page ${page.scrollWidth} wide in ${page.innerWidth}`,
        );
        assert.equal(page.scale, 1);
        const canvas = await canvasFit(face);
        assert.ok(
          Math.abs(canvas.width - canvas.cssWidth * canvas.ratio) <= 0.5,
          `canvas ${canvas.width}`,
        );
        assert.ok((await trail(face)).lit > 1000, 'the trail is there');
      }
      assert.deepEqual(await trail(face), before.trail, 'the same trail, upright again');
      assert.equal(await face.value('ABG_HSB(1)'), 105);
    } finally {
      await face.close();
    }
  });
});

// Firefox with a coarse main pointer, as on a touch screen (its preference): the touch layout
// on tablets of every size.
if (browserNames.includes('firefox')) {
  test('touch tablets of every size get the touch layout (firefox)', async () => {
    const server = await startServer(siteFolder, 0);
    const browser = await launch('firefox', { prefs: { 'ui.primaryPointerCapabilities': 1 } });
    try {
      for (const [width, height] of TOUCH_TABLETS) {
        const browserContext = await browser.createBrowserContext();
        const face = new Face(await browserContext.newPage(), browserContext, 'firefox');
        await face.load(`http://127.0.0.1:${server.address().port}/`, {
          width,
          height,
          deviceScaleFactor: 2,
        });
        assert.equal(await face.page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
        assert.equal(
          await face.page.$eval('#form', (f) => f.classList.contains('touch')),
          true,
          `${width} x ${height}`,
        );
        await assertTouchLayout(face);
        await face.close();
      }
    } finally {
      await browser.close();
      server.closeAllConnections();
      server.close();
    }
  });
}

// A minimum font size of 18 pixels, set in Firefox's preferences: no caption is cut.
if (browserNames.includes('firefox')) {
  test('a minimum font size of 18 px cuts no caption (firefox)', async () => {
    const server = await startServer(siteFolder, 0);
    const browser = await launch('firefox', { prefs: { 'font.minimum-size.x-western': 18 } });
    try {
      const browserContext = await browser.createBrowserContext();
      const face = new Face(await browserContext.newPage(), browserContext, 'firefox');
      await face.load(`http://127.0.0.1:${server.address().port}/`, DESKTOP);
      const m = await measure(face);
      for (const name of [...BUTTONS, ...CHECK_BOXES, ...LABELS, TITLE]) {
        assert.equal(m[name].overflows, false, `${name} shows its caption whole`);
      }
      // Each caption's text lies within its control.
      const cut = await face.page.evaluate(() => {
        const out = [];
        for (const element of document.querySelectorAll('#form .button, #form .check-box')) {
          const r = element.getBoundingClientRect();
          const range = document.createRange();
          range.selectNodeContents(element.querySelector('span'));
          const t = range.getBoundingClientRect();
          if (t.right > r.right + 0.5 || t.bottom > r.bottom + 0.5 || t.width === 0)
            out.push(element.dataset.name);
        }
        return out;
      });
      assert.deepEqual(cut, []);
      const page = await pageWidth(face);
      assert.ok(page.scrollWidth <= page.innerWidth);
      await face.close();
    } finally {
      await browser.close();
      server.closeAllConnections();
      server.close();
    }
  });
}
