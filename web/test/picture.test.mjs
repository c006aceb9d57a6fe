// The picture read from the canvas's pixels: the axes and the triangle, the trail kept until
// "Picture Clear", only the changed rectangle copied, one canvas pixel per device pixel.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { DARK_GREY, WHITE, YELLOW, byName, inEachBrowser } from './face.mjs';
import { PHONE_LANDSCAPE, PHONE_PORTRAIT, pictureOnScreen, trail, zoomed } from './screens.mjs';

// The drawing area is 7000 twips a side and keeps 7001 (its far edge included): 467 CSS
// pixels, ceil(467 * ratio) device pixels. The origin, at twips (3500, 3500), lies in device
// pixel floor(3500 * ratio / 15); the z axis runs straight up through it.
const side = (ratio) => Math.ceil(467 * ratio);
// The canvas: those pixels and as many columns and rows of the background more as make its
// length in CSS pixels a whole number of 64ths, which the browsers lay out exactly (at 1.5,
// 702 pixels for 468 CSS pixels).
const canvasSide = (ratio) => {
  let n = side(ratio);
  while (Math.abs((n / ratio) * 64 - Math.round((n / ratio) * 64)) > 1e-6) n++;
  return n;
};
const origin = (ratio) => Math.floor((3500 * ratio) / 15);

// Counts each call that copies pixels onto the canvas, with its rectangle.
function watchCopies(page) {
  return page.evaluateOnNewDocument(() => {
    window.copies = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      window.copies.push(
        args.length >= 7 ? args.slice(3, 7) : [0, 0, args[0].width, args[0].height],
      );
      return put.apply(this, args);
    };
  });
}

inEachBrowser('the picture', (context) => {
  test('a trail of triangles stays until "Picture Clear"', async () => {
    const face = await context.open();
    try {
      await face.alt('E');
      let { counts } = await face.colours();
      assert.ok(counts[WHITE] > 500, `axes: ${counts[WHITE]}`);
      assert.ok(counts[YELLOW] > 500, `triangle: ${counts[YELLOW]}`);
      assert.equal(Object.keys(counts).length, 3);

      // Cyan, then a second triangle: the yellow one stays.
      await face.key('color_HSB(0)', 'Home');
      await face.type('MaxArea_TXT', '2');
      await face.alt('E');
      ({ counts } = await face.colours());
      assert.ok(counts['0,255,255'] > 200, `second triangle: ${counts['0,255,255']}`);
      assert.ok(counts[YELLOW] > 500, `first triangle: ${counts[YELLOW]}`);
      assert.match(await face.liveDescription(), /\b2 triangles\b/);

      await face.alt('C');
      ({ counts } = await face.colours());
      assert.deepEqual(Object.keys(counts), [DARK_GREY]);
      assert.match(await face.liveDescription(), /^Empty/);
      // Clearing never draws; the next conversion does.
      await face.page.click(byName('ABCDtoABG_BTN'));
      ({ counts } = await face.colours());
      assert.ok(counts[WHITE] > 500 && counts['0,255,255'] > 200);
      assert.equal(counts[YELLOW], undefined);
    } finally {
      await face.close();
    }
  });

  test('only the changed rectangle is copied onto the canvas', async () => {
    const face = await context.open({ beforeLoad: watchCopies });
    try {
      const copies = () => face.page.evaluate(() => window.copies.splice(0));
      const full = [0, 0, side(1), side(1)];
      assert.deepEqual(await copies(), [full]); // the empty picture, once
      await face.alt('E');
      // One copy, holding every pixel drawn.
      const [axes, ...others] = await copies();
      assert.deepEqual(others, []);
      const drawn = await face.page.$eval(`${byName('Picture1')} canvas`, (canvas) => {
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let [x0, y0, x1, y1] = [Infinity, Infinity, -1, -1];
        for (let i = 0; i < data.length; i += 4) {
          if (data[i] === 64 && data[i + 1] === 64 && data[i + 2] === 64) continue;
          const x = (i / 4) % canvas.width;
          const y = Math.floor(i / 4 / canvas.width);
          [x0, y0, x1, y1] = [Math.min(x0, x), Math.min(y0, y), Math.max(x1, x), Math.max(y1, y)];
        }
        return [x0, y0, x1, y1];
      });
      assert.ok(axes[0] <= drawn[0] && axes[1] <= drawn[1], `copied ${axes}, drawn ${drawn}`);
      assert.ok(
        axes[0] + axes[2] > drawn[2] && axes[1] + axes[3] > drawn[3],
        `copied ${axes}, drawn ${drawn}`,
      );
      await face.type('MaxArea_TXT', '4');
      assert.deepEqual(await copies(), []); // no drawing, no copy
      // Every redraw draws the axes again, which do not reach the left and right edges; a
      // triangle inside them adds nothing: the same rectangle, narrower than the picture.
      await face.alt('E');
      assert.deepEqual(await copies(), [axes]);
      assert.ok(axes[2] < side(1), `copied ${axes}`);
      await face.alt('C');
      assert.deepEqual(await copies(), [full]);
    } finally {
      await face.close();
    }
  });

  for (const ratio of [1, 1.5, 2]) {
    test(`sharp at device pixel ratio ${ratio}: one device pixel a line`, async () => {
      const face = await context.open({ deviceScaleFactor: ratio });
      try {
        await face.alt('E');
        const { width, height } = await face.colours();
        assert.deepEqual([width, height], [canvasSide(ratio), canvasSide(ratio)]);
        const css = await face.box(`${byName('Picture1')} canvas`);
        assert.ok(Math.abs(css.width - canvasSide(ratio) / ratio) < 0.01, `CSS width ${css.width}`);
        // The z axis above the origin: exactly one white device pixel across, in the
        // origin's column.
        const row = await face.region(origin(ratio) - 4, Math.floor(origin(ratio) / 3), 9, 1);
        assert.deepEqual(
          row,
          [...Array(9)].map((_, i) => (i === 4 ? WHITE : DARK_GREY)),
        );
        const [centre] = await face.region(origin(ratio), origin(ratio), 1, 1);
        assert.notEqual(centre, DARK_GREY);
      } finally {
        await face.close();
      }
    });
  }

  // What the screen shows is the canvas's pixels, one device pixel each, none dropped, doubled
  // or lighter, at the picture's right edge too: on phones (the touch layout), a page zoomed to
  // 175 %, and the form's own places, at fractional pixel ratios.
  for (const [title, window] of [
    ['a phone on its side at 3', PHONE_LANDSCAPE],
    ['a phone upright at 3', PHONE_PORTRAIT],
    [
      'a phone on its side at 2.625',
      { ...PHONE_LANDSCAPE, width: 915, height: 412, deviceScaleFactor: 2.625 },
    ],
    ['1280 x 800 zoomed to 175 %', zoomed({ width: 1280, height: 800, deviceScaleFactor: 1 }, 175)],
    ['a touch layout at 1.25', { width: 600, height: 800, deviceScaleFactor: 1.25 }],
    ['a touch layout at 1.5', { width: 700, height: 500, deviceScaleFactor: 1.5 }],
    ["the form's own places at 1.25", { width: 1000, height: 700, deviceScaleFactor: 1.25 }],
    ["the form's own places at 1.75", { width: 1000, height: 700, deviceScaleFactor: 1.75 }],
  ]) {
    test(`the screen shows exactly the canvas's pixels: ${title}`, async () => {
      const face = await context.open(window);
      try {
        await face.alt('E');
        await face.key('color_HSB(0)', 'Home');
        for (let i = 0; i < 4; i++) await face.key('ABG_HSB(1)', 'ArrowRight');
        const seen = await pictureOnScreen(face);
        assert.ok(
          seen.shotWidth >= seen.canvasWidth && seen.shotHeight >= seen.canvasHeight,
          `the canvas ${seen.canvasWidth} x ${seen.canvasHeight} whole on the screen: ${JSON.stringify(seen)}`,
        );
        assert.ok(seen.litCanvas > 2000, `drawn: ${seen.litCanvas}`);
        assert.equal(
          seen.litScreen,
          seen.litCanvas,
          'as many lit pixels on the screen as in the canvas',
        );
        assert.equal(
          seen.differ,
          0,
          `pixels that differ, the first: ${JSON.stringify(seen.first)}`,
        );
      } finally {
        await face.close();
      }
    });
  }

  // A page zoom, a phone's rotation, a move to another screen or a window resize that changes
  // the form's scale all change the picture's pixel density mid-session: back where it
  // started, the trail is the same pixels as before, not a thicker copy.
  test('a zoom or a resize and back leaves the trail as it was', async () => {
    const face = await context.open();
    try {
      const canvas = `${byName('Picture1')} canvas`;
      const picture = () => trail(face);
      const settled = async (width) => {
        await face.page.waitForFunction(
          (selector, w) => document.querySelector(selector).width === w,
          { timeout: 5000 },
          canvas,
          width,
        );
        return picture();
      };
      await face.alt('E');
      for (let i = 0; i < 6; i++) await face.key('ABG_HSB(0)', 'ArrowRight');
      await face.key('color_HSB(2)', 'Home');
      for (let i = 0; i < 6; i++) await face.key('ABG_HSB(1)', 'ArrowLeft');
      const before = await picture();
      assert.equal(before.width, side(1));
      assert.ok(before.lit > 2000, `lit ${before.lit}`);

      for (let round = 0; round < 3; round++) {
        // Zoomed to 110 %, the same window is 1.1 device pixels a CSS pixel, 909 CSS wide.
        await face.page.setViewport({ width: 909, height: 636, deviceScaleFactor: 1.1 });
        const zoomed = await settled(side(1.1));
        assert.ok(
          zoomed.lit < before.lit * 1.25,
          `at 1.1: ${zoomed.lit} lit against ${before.lit}`,
        );
        await face.page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
        assert.deepEqual(await settled(side(1)), before, `after zoom ${round + 1}`);
      }
      // A window narrow enough for the touch layout, where the picture takes the window's
      // width, and wide again.
      await face.page.setViewport({ width: 500, height: 700, deviceScaleFactor: 1 });
      await face.page.waitForFunction(
        (selector, w) => document.querySelector(selector).width !== w,
        { timeout: 5000 },
        canvas,
        side(1),
      );
      await face.page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
      assert.deepEqual(await settled(side(1)), before, 'after a narrow window');
    } finally {
      await face.close();
    }
  });

  test('the picture has a name and its description is told politely', async () => {
    const face = await context.open();
    try {
      const canvas = `${byName('Picture1')} canvas`;
      const info = await face.page.$eval(canvas, (c) => ({
        role: c.getAttribute('role'),
        name: c.getAttribute('aria-label'),
        description: document.getElementById(c.getAttribute('aria-describedby')).textContent,
        live: document.getElementById('picture-live').getAttribute('aria-live'),
      }));
      assert.equal(info.role, 'img');
      assert.ok(info.name.length > 0);
      assert.match(info.description, /^Empty/);
      assert.equal(info.live, 'polite');
      await face.type('ABC_TXT(1)', '2');
      await face.type('ABC_TXT(2)', '4');
      await face.alt('E');
      const told = await face.liveDescription();
      assert.match(told, /alpha -1, beta -0\.5, gamma -0\.25 at scale 1\b/);
      const described = await face.page.$eval(
        canvas,
        (c) => document.getElementById(c.getAttribute('aria-describedby')).textContent,
      );
      assert.equal(described, told);
    } finally {
      await face.close();
    }
  });
});
