// The touch layout as a student uses it: each value one group (its name, box, slider and
// "Exp 1/t"), the keyboard's order the eye's, the picture and what a slider changes in view
// while it moves, nothing brought into view under the kept picture, the message and the end
// page above the form with buttons a finger takes, and a keyboard for numbers.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { byName, inEachBrowser, readPng } from './face.mjs';
import {
  DESKTOP,
  GROUPS,
  PHONE_LANDSCAPE,
  PHONE_PORTRAIT,
  TABLET,
  TOUCH_ORDER,
  TOUCH_TARGET,
  tap,
} from './screens.mjs';

const WINDOWS = [
  ['a phone upright', PHONE_PORTRAIT],
  ['a phone on its side', PHONE_LANDSCAPE],
  ['a tablet', TABLET],
];

// The controls that take the focus, in the touch layout's order.
const FOCUSABLE = TOUCH_ORDER.filter((name) => name !== 'Title_LBL' && !/Label/.test(name));

// What each slider changes, which is in view while it moves: its value's box, the banner for a
// colour, the scale field for the scale.
const CHANGES = {
  'ABC_HSB(0)': 'ABC_TXT(0)',
  'ABC_HSB(1)': 'ABC_TXT(1)',
  'ABC_HSB(2)': 'ABC_TXT(2)',
  D_HSB: 'D_TXT',
  'ABG_HSB(0)': 'ABG_TXT(0)',
  'ABG_HSB(1)': 'ABG_TXT(1)',
  'ABG_HSB(2)': 'ABG_TXT(2)',
  Area_VSB: 'MaxArea_TXT',
  'color_HSB(0)': 'Title_LBL',
  'color_HSB(1)': 'Title_LBL',
  'color_HSB(2)': 'Title_LBL',
};
// Where there is room (the tablet), a coefficient's slider also shows the cross point it
// changes (b: beta = -d/b), and a cross point's the coefficient.
const ALSO_CHANGES = {
  'ABC_HSB(0)': 'ABG_TXT(0)',
  'ABC_HSB(1)': 'ABG_TXT(1)',
  'ABC_HSB(2)': 'ABG_TXT(2)',
  'ABG_HSB(0)': 'ABC_TXT(0)',
  'ABG_HSB(1)': 'ABC_TXT(1)',
  'ABG_HSB(2)': 'ABC_TXT(2)',
};

// For each named control: whether it lies whole in the window and, unless it is kept itself,
// clear of the kept part (the banner and the picture) that the page scrolls under. `edge`: how
// far it may reach past the window's edge (the browsers' own scrolling to the focus leaves a
// control a pixel or two short of it, each its own way).
function inView(face, names, edge = 0.5) {
  return face.page.evaluate(
    (list, slack) => {
      const kept = document.querySelector('#form .kept').getBoundingClientRect();
      const out = {};
      for (const name of list) {
        const element = document.querySelector(`[data-name="${name}"]`);
        const r = element.getBoundingClientRect();
        const inWindow =
          r.width > 0 &&
          r.left >= -0.5 &&
          r.top >= -slack &&
          r.right <= innerWidth + 0.5 &&
          r.bottom <= innerHeight + slack;
        const under =
          !element.closest('.kept') &&
          r.left < kept.right - 0.5 &&
          r.right > kept.left + 0.5 &&
          r.top < kept.bottom - 0.5 &&
          r.bottom > kept.top + 0.5;
        out[name] =
          inWindow && !under
            ? true
            : `${r.left},${r.top}..${r.right},${r.bottom} in ${innerWidth} x ${innerHeight}, kept to ${kept.bottom}`;
      }
      return out;
    },
    names,
    edge,
  );
}

async function assertInView(face, names, when, edge) {
  const seen = await inView(face, names, edge);
  for (const name of names) assert.equal(seen[name], true, `${name} in view ${when}`);
}

function rect(face, selector) {
  return face.page.$eval(selector, (element) => {
    const r = element.getBoundingClientRect();
    return {
      left: r.left,
      top: r.top,
      right: r.right,
      bottom: r.bottom,
      width: r.width,
      height: r.height,
    };
  });
}

// Waits until the page has stopped scrolling (a scroll that the focus or scrollIntoView
// started may take a few frames).
async function frames(face) {
  await face.page.evaluate(async () => {
    const frame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 20)));
    let last;
    for (let i = 0; i < 50; i++) {
      await frame();
      if (scrollY === last) return;
      last = scrollY;
    }
  });
}

inEachBrowser('the touch layout', (context) => {
  for (const [title, window] of WINDOWS) {
    test(`${title}: each value one group, its name, box, slider and "Exp 1/t" together`, async () => {
      const face = await context.open(window);
      try {
        for (const group of GROUPS) {
          const slider = group.controls.find((name) => /HSB|VSB/.test(name));
          const seen = await face.page.$eval(`[data-group="${slider}"]`, (element) => {
            const name = element.querySelector('.group-name');
            const r = name.getBoundingClientRect();
            return {
              role: element.getAttribute('role'),
              label: document.getElementById(element.getAttribute('aria-labelledby'))?.textContent,
              name: name.textContent,
              nameSize: parseFloat(getComputedStyle(name).fontSize),
              nameBox: {
                left: r.left,
                top: r.top,
                right: r.right,
                bottom: r.bottom,
                width: r.width,
              },
              members: [...element.querySelectorAll('[data-name]')].map((e) => e.dataset.name),
            };
          });
          assert.match(seen.name, new RegExp(`^${group.name}\\b`), `the name over ${slider}`);
          assert.equal(seen.role, 'group');
          assert.equal(seen.label, seen.name, 'a screen reader hears the group by its name');
          assert.ok(
            seen.nameSize >= 12 && seen.nameBox.width > 0,
            `${group.name} shows, in ${seen.nameSize} px`,
          );
          assert.deepEqual(seen.members, group.controls, `the group of ${group.name}`);
          // The name begins the group's first row, beside its box (or its bar).
          const first = await rect(face, byName(group.controls[0]));
          assert.ok(
            seen.nameBox.right <= first.left + 0.5 &&
              seen.nameBox.top < first.bottom &&
              seen.nameBox.bottom > first.top,
            `${group.name} stands left of ${group.controls[0]}`,
          );
          const check = group.controls.find((name) => name.includes('CHK'));
          if (check) {
            const [bar, box] = [await rect(face, byName(slider)), await rect(face, byName(check))];
            assert.ok(
              box.left >= bar.right - 0.5 && box.left - bar.right <= 16,
              `${check} right beside ${slider}`,
            );
            assert.ok(
              Math.abs(box.top + box.height / 2 - bar.top - bar.height / 2) < 1,
              `${check} on ${slider}'s row`,
            );
          }
        }
        assert.deepEqual(face.errors, []);
      } finally {
        await face.close();
      }
    });

    // Tab and Shift+Tab go group by group as the eye does; each control that the focus brings
    // into view stands clear of the kept picture (WCAG 2.4.11), and so does its value's box.
    test(`${title}: the focus follows the eye, never hidden under the kept picture`, async () => {
      const face = await context.open(window);
      try {
        await face.page.$eval(`${byName('Picture1')} canvas`, (canvas) => canvas.focus());
        const forward = [];
        for (let i = 0; i < FOCUSABLE.length; i++) {
          if (i > 0) await face.page.keyboard.press('Tab');
          await frames(face);
          const name = await face.focused();
          forward.push(name);
          await assertInView(face, [name, 'Picture1'], 'with the focus on it (Tab)', 2.5);
        }
        assert.deepEqual(forward, FOCUSABLE);
        const backward = [];
        await face.page.keyboard.down('Shift');
        for (let i = 1; i < FOCUSABLE.length; i++) {
          await face.page.keyboard.press('Tab');
          await frames(face);
          const name = await face.focused();
          backward.push(name);
          await assertInView(
            face,
            [name, ...(CHANGES[name] ? [CHANGES[name]] : [])],
            'with the focus on it (Shift+Tab)',
            2.5,
          );
        }
        await face.page.keyboard.up('Shift');
        assert.deepEqual(backward, FOCUSABLE.slice(0, -1).reverse());
      } finally {
        await face.close();
      }
    });

    // Scrolled to a slider as a finger does (from above and from below), then a tap on an
    // arrow: the picture, the slider and what it changes are all in view.
    test(`${title}: while a slider moves, the picture and what it changes are in view`, async () => {
      const face = await context.open(window);
      try {
        for (const [slider, changes] of Object.entries(CHANGES)) {
          for (const from of ['above', 'below']) {
            await face.page.evaluate(
              (end) => window.scrollTo(0, end ? document.documentElement.scrollHeight : 0),
              from === 'below',
            );
            await face.page.$eval(byName(slider), (bar) =>
              bar.scrollIntoView({ block: 'nearest' }),
            );
            await frames(face);
            const before = await face.value(slider);
            const arrow = await rect(
              face,
              `${byName(slider)} ${before === 255 ? '.less' : '.more'}`,
            );
            await tap(face, arrow);
            assert.equal(
              Math.abs((await face.value(slider)) - before),
              1,
              `${slider} moved by a tap`,
            );
            assert.equal(await face.messageOpen(), false);
            const also = window === TABLET && ALSO_CHANGES[slider] ? [ALSO_CHANGES[slider]] : [];
            await assertInView(
              face,
              [slider, changes, ...also, 'Picture1', 'Title_LBL'],
              `while ${slider} moves, scrolled to from ${from}`,
            );
          }
        }
        assert.deepEqual(face.errors, []);
      } finally {
        await face.close();
      }
    });
  }

  // The focus frame of a control that the page scrolls under the kept picture goes under it
  // with its control: none of the frame's blue shows on the picture.
  test('a focus frame goes under the kept picture with its control', async () => {
    const face = await context.open(PHONE_PORTRAIT);
    try {
      await face.page.$eval(`${byName('Picture1')} canvas`, (canvas) => canvas.focus());
      await face.page.keyboard.press('Tab');
      assert.equal(await face.focused(), 'ABC_TXT(0)');
      const picture = await rect(face, byName('Picture1'));
      await face.page.evaluate((y) => window.scrollTo(0, y), 150);
      await frames(face);
      const box = await rect(face, byName('ABC_TXT(0)'));
      assert.ok(
        box.top < picture.bottom && box.bottom > picture.top,
        `the box under the picture: ${box.top}..${box.bottom}`,
      );
      // The window as it shows, the picture's part of it in device pixels.
      const image = readPng(
        Buffer.from(await face.page.screenshot({ type: 'png', captureBeyondViewport: false })),
      );
      const ratio = PHONE_PORTRAIT.deviceScaleFactor;
      assert.equal(image.width, PHONE_PORTRAIT.width * ratio);
      let blue = 0;
      for (let y = Math.ceil(picture.top * ratio); y < Math.floor(picture.bottom * ratio); y++) {
        for (let x = Math.ceil(picture.left * ratio); x < Math.floor(picture.right * ratio); x++) {
          const [r, , b] = image.pixel(x, y);
          if (b > 150 && r < 60) blue++;
        }
      }
      assert.equal(blue, 0, 'no focus frame over the picture');
    } finally {
      await face.close();
    }
  });

  // The picture whole in view on a phone on its side, and Clear tapped while it shows.
  test('a phone on its side: the picture fits the window, and "Picture Clear" clears it in view', async () => {
    const face = await context.open(PHONE_LANDSCAPE);
    try {
      await face.alt('E');
      const picture = await rect(face, byName('Picture1'));
      assert.ok(
        picture.top >= 0 && picture.bottom <= PHONE_LANDSCAPE.height,
        `picture ${picture.top}..${picture.bottom}`,
      );
      await face.page.$eval(byName('CLS_BTN'), (button) =>
        button.scrollIntoView({ block: 'nearest' }),
      );
      await frames(face);
      await assertInView(face, ['CLS_BTN', 'Picture1'], 'at "Picture Clear"');
      // At the end of the page the picture stands where it stood at the top.
      await face.page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
      await frames(face);
      assert.ok((await face.page.evaluate(() => window.scrollY)) > 200, 'scrolled to the end');
      assert.deepEqual(await rect(face, byName('Picture1')), picture, 'the picture stands still');
      await tap(face, await rect(face, byName('CLS_BTN')));
      assert.deepEqual(Object.keys((await face.colours()).counts), ['64,64,64']);
    } finally {
      await face.close();
    }
  });

  // The message and the end page: above the form, buttons a finger takes.
  test('the message and the end page lie above the form, their buttons 44 x 44 and tapped', async () => {
    const face = await context.open(PHONE_PORTRAIT);
    try {
      await face.type('ABC_TXT(0)', '0');
      await face.page.$eval(byName('ABCDtoABG_BTN'), (button) =>
        button.scrollIntoView({ block: 'center' }),
      );
      await tap(face, await rect(face, byName('ABCDtoABG_BTN')));
      assert.equal(await face.messageOpen(), true);
      const hit = (selector) =>
        face.page.$eval(selector, (element) => {
          const r = element.getBoundingClientRect();
          return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === element;
        });
      const ok = await rect(face, '#message-ok');
      assert.ok(
        ok.width >= TOUCH_TARGET && ok.height >= TOUCH_TARGET,
        `OK ${ok.width} x ${ok.height}`,
      );
      assert.ok(await hit('#message-ok'));
      await tap(face, ok);
      await face.page.waitForFunction(() => !document.getElementById('message').open, {
        timeout: 3000,
      });

      await face.page.$eval(byName('exit_BTN'), (button) =>
        button.scrollIntoView({ block: 'center' }),
      );
      await tap(face, await rect(face, byName('exit_BTN')));
      await face.page.waitForFunction(() => !document.getElementById('ended').hidden, {
        timeout: 3000,
      });
      const again = await rect(face, '#ended-again');
      assert.ok(
        again.width >= TOUCH_TARGET && again.height >= TOUCH_TARGET,
        `"Start Tarvelo again" ${again.width} x ${again.height}`,
      );
      assert.ok(again.top >= 0 && again.bottom <= PHONE_PORTRAIT.height);
      assert.ok(await hit('#ended-again'));
    } finally {
      await face.close();
    }
  });

  // The picture's menu on a phone, by a long press: its notice of what it did lies above the
  // form and the kept picture, its "Close" a finger's target that takes the tap.
  for (const [title, window] of WINDOWS.slice(0, 2)) {
    test(`${title}: the picture menu's notice, its "Close" 44 x 44 and tapped`, async () => {
      const face = await context.open(window);
      try {
        await face.alt('E');
        const picture = await rect(face, `${byName('Picture1')} canvas`);
        await face.page.touchscreen.touchStart(picture.left + 40, picture.top + 40);
        await new Promise((done) => setTimeout(done, 900));
        await face.page.touchscreen.touchEnd();
        await face.page.waitForSelector('#picture-menu:not([hidden])', { timeout: 3000 });
        const item = await face.page.$$eval('#picture-menu [role=menuitem]', (items) => {
          const r = items.find((i) => i.textContent === 'Copy Values').getBoundingClientRect();
          return { left: r.left, top: r.top, width: r.width, height: r.height };
        });
        await tap(face, item);
        // Copied or refused, the notice says so and offers its "Close".
        await face.page.waitForSelector('#notice-close:not([hidden])', { timeout: 3000 });
        const close = await rect(face, '#notice-close');
        assert.ok(
          close.width >= TOUCH_TARGET && close.height >= TOUCH_TARGET,
          `"Close" ${close.width} x ${close.height}`,
        );
        assert.ok(close.top >= 0 && close.bottom <= window.height);
        assert.ok(
          await face.page.$eval('#notice-close', (element) => {
            const r = element.getBoundingClientRect();
            return (
              document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === element
            );
          }),
        );
        await tap(face, close);
        await face.page.waitForSelector('#notice-close[hidden]', { timeout: 3000 });
        assert.deepEqual(face.errors, []);
      } finally {
        await face.close();
      }
    });
  }

  // Every entry box asks for a keyboard of digits, minus and point; on iOS, whose decimal pad
  // has no minus sign, for the letter keyboard (its "123" key has all three).
  test('the entry boxes ask for a number keyboard', async () => {
    const face = await context.open(PHONE_PORTRAIT);
    try {
      const modes = await face.page.$$eval('#form input[type="text"]', (boxes) =>
        boxes.map((b) => b.inputMode),
      );
      assert.deepEqual(modes, Array(modes.length).fill('decimal'));
      assert.equal(modes.length, 8);
    } finally {
      await face.close();
    }
    if (context.name !== 'chromium') return;
    const iphone = await context.open({
      ...PHONE_PORTRAIT,
      beforeLoad: (page) =>
        page.setUserAgent(
          'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1',
        ),
    });
    try {
      const modes = await iphone.page.$$eval('#form input[type="text"]', (boxes) =>
        boxes.map((b) => b.inputMode),
      );
      assert.deepEqual(modes, Array(8).fill('text'));
    } finally {
      await iphone.close();
    }
  });

  // A message opened with the page pinch-zoomed in stands in the part of the page that shows,
  // its OK whole in view (Chromium's emulation zooms a page as a pinch does).
  test('a message opened while pinch-zoomed comes into view', async (t) => {
    if (context.name !== 'chromium') {
      t.skip('only Chromium emulates a pinch zoom');
      return;
    }
    const face = await context.open(PHONE_PORTRAIT);
    try {
      await face.type('ABC_TXT(0)', '0');
      const session = await face.page.createCDPSession();
      await session.send('Emulation.setPageScaleFactor', { pageScaleFactor: 3 });
      await face.page.waitForFunction(() => window.visualViewport.scale > 2.9, { timeout: 3000 });
      // The part that shows: the equation's first row, at the top left.
      await face.alt('E');
      assert.equal(await face.messageOpen(), true);
      const seen = await face.page.evaluate(() => {
        const v = window.visualViewport;
        const box = (id) => {
          const r = document.getElementById(id).getBoundingClientRect();
          return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width };
        };
        const [ok, text] = [box('message-ok'), box('message-text')];
        return {
          v: {
            left: v.offsetLeft,
            top: v.offsetTop,
            width: v.width,
            height: v.height,
            scale: v.scale,
          },
          ok,
          text,
        };
      });
      const { v, ok } = seen;
      assert.ok(v.scale > 2.9, `zoomed ${v.scale}`);
      for (const box of [seen.ok, seen.text]) {
        assert.ok(
          box.left >= v.left - 0.5 &&
            box.right <= v.left + v.width + 0.5 &&
            box.top >= v.top - 0.5 &&
            box.bottom <= v.top + v.height + 0.5,
          `${JSON.stringify(box)} in the part that shows, ${JSON.stringify(v)}`,
        );
      }
      assert.ok(ok.width > 0);
      await session.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
    } finally {
      await face.close();
    }
  });

  // The form's own places keep the form's order and texts: no group and no name of one.
  test('the desktop-sized window shows no touch names', async () => {
    const face = await context.open(DESKTOP);
    try {
      assert.equal(await face.page.$$eval('.group-name, [role="group"]', (all) => all.length), 0);
    } finally {
      await face.close();
    }
  });
});
