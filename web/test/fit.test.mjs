// The form on windows of every size: at its own size and places where it fits, centred; on
// a window smaller than it the touch layout, within the window, the picture still one canvas
// pixel a device pixel; touch works as the mouse does.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { WHITE, byName, inEachBrowser } from './face.mjs';

// The form is 12000 x 8500 twips: 800 x 566.67 CSS pixels.
const FORM_WIDTH = 800;
const FORM_HEIGHT = 8500 / 15;

inEachBrowser('fitting the window', (context) => {
  test('at full size on a large window, centred', async () => {
    const face = await context.open({ width: 1000, height: 700 });
    try {
      const form = await face.box('#form');
      assert.ok(
        Math.abs(form.width - FORM_WIDTH) < 0.5 && Math.abs(form.height - FORM_HEIGHT) < 0.5,
      );
      // Centred on whole pixels.
      assert.ok(
        Math.abs(form.x - (1000 - FORM_WIDTH) / 2) < 1 &&
          Math.abs(form.y - (700 - FORM_HEIGHT) / 2) < 1,
      );
      // A control at its place in CSS pixels: the title at left 7700 twips, 4000 wide.
      const title = await face.box(byName('Title_LBL'));
      assert.ok(
        Math.abs(title.x - form.x - 7700 / 15) < 0.5 && Math.abs(title.width - 4000 / 15) < 0.5,
      );
      const page = await face.page.evaluate(() => [
        document.documentElement.scrollWidth,
        innerWidth,
      ]);
      assert.ok(page[0] <= page[1], `no sideways scrolling: ${page}`);
    } finally {
      await face.close();
    }
  });

  for (const [width, height] of [
    [390, 844],
    [600, 300],
  ]) {
    test(`the touch layout on a window of ${width} x ${height}`, async () => {
      const face = await context.open({ width, height, deviceScaleFactor: 2 });
      try {
        // The form takes the window's width, less the page's own scroll bar where it has one.
        const form = await face.box('#form');
        const room = await face.page.evaluate(() => document.documentElement.clientWidth);
        assert.ok(
          Math.abs(form.width - room) < 0.5 && room > width - 20,
          `form ${form.width} in ${room}`,
        );
        for (const name of ['Title_LBL', 'D_TXT', 'Area_VSB', 'CLS_BTN']) {
          const b = await face.box(byName(name));
          assert.ok(b.x >= form.x - 0.5 && b.x + b.width <= form.x + form.width + 0.5, name);
        }
        // The canvas holds as many pixels as it covers on the screen.
        const picture = await face.box(`${byName('Picture1')} canvas`);
        const { width: pixels } = await face.colours();
        assert.equal(pixels, Math.round(picture.width * 2));
        const page = await face.page.evaluate(() => [
          document.documentElement.scrollWidth,
          innerWidth,
        ]);
        assert.ok(page[0] <= page[1], `no sideways scrolling: ${page}`);
        // It works: a click on a button, a step of a slider, a click on a track.
        await face.page.click(byName('ABCDtoABG_BTN'));
        assert.ok((await face.colours()).counts[WHITE] > 100);
        await face.page.$eval(byName('ABC_HSB(0)'), (bar) => bar.scrollIntoView());
        await face.arrow('ABC_HSB(0)', 'more');
        assert.equal(await face.text('ABC_TXT(0)'), '0.2513');
        await face.page.$eval(byName('D_HSB'), (bar) => bar.scrollIntoView());
        await face.clickTrack('D_HSB', 0.02);
        assert.equal(await face.value('D_HSB'), 99);
      } finally {
        await face.close();
      }
    });
  }

  test('the form follows a window that is made narrower', async () => {
    const face = await context.open({ width: 1000, height: 700 });
    try {
      await face.page.setViewport({ width: 400, height: 700, deviceScaleFactor: 1 });
      await face.page.waitForFunction(
        () => document.getElementById('form').getBoundingClientRect().width <= 400,
      );
      const form = await face.box('#form');
      const room = await face.page.evaluate(() => document.documentElement.clientWidth);
      assert.ok(Math.abs(form.width - room) < 0.5 && room > 380, `form ${form.width} in ${room}`);
    } finally {
      await face.close();
    }
  });

  test('touch steps a slider, drags its thumb and presses a button', async () => {
    const face = await context.open({
      width: 390,
      height: 844,
      deviceScaleFactor: 2,
      hasTouch: true,
    });
    try {
      const touch = face.page.touchscreen;
      const at = async (selector) => {
        await face.page.$eval(selector, (element) => element.scrollIntoView({ block: 'nearest' }));
        const b = await face.box(selector);
        return [b.x + b.width / 2, b.y + b.height / 2];
      };
      await touch.tap(...(await at(`${byName('ABC_HSB(1)')} .arrow.more`)));
      assert.equal(await face.value('ABC_HSB(1)'), 101);
      assert.equal(await face.text('ABC_TXT(1)'), '0.2513');
      // A drag by touch: one change, at the end.
      const [x, y] = await at(`${byName('D_HSB')} .thumb`);
      const track = await face.box(`${byName('D_HSB')} .track`);
      await touch.touchStart(x, y);
      await touch.touchMove(x + track.width / 4, y);
      await touch.touchMove(track.x + track.width + 20, y);
      assert.equal(await face.value('D_HSB'), 100);
      await touch.touchEnd();
      assert.equal(await face.value('D_HSB'), 200);
      assert.equal(await face.text('D_TXT'), '50');
      // A tap's click comes after the touch has ended; Chromium takes a tap soon after a drag
      // as part of that gesture and sends no click, so the finger rests a moment first (one
      // second was not always enough on a busy machine).
      await new Promise((resume) => setTimeout(resume, 2500));
      await touch.tap(...(await at(byName('CLS_BTN'))));
      await face.page.waitForFunction(
        () => document.getElementById('picture-live').textContent.startsWith('Empty'),
        { timeout: 3000 },
      );
    } finally {
      await face.close();
    }
  });
});
