// The picture read from the canvas's pixels: the axes and the triangle, the trail kept until
// "Picture Clear", only the changed tiles copied, one canvas pixel per device pixel.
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

  test("only the changed tiles are copied onto the canvas, which shows the core's pixels", async () => {
    const face = await context.open({ beforeLoad: watchCopies });
    try {
      const copies = () => face.page.evaluate(() => window.copies.splice(0));
      const full = [0, 0, side(1), side(1)];
      assert.deepEqual(await copies(), [full]); // the empty picture, once
      // Compares the canvas with the core's own pixels, byte for byte; tells which pixels
      // differ from the background and whether each lies in one of the copies.
      const check = (copied) =>
        face.page.evaluate(async (rects) => {
          const url = performance
            .getEntriesByType('resource')
            .map((e) => e.name)
            .find((name) => /\/core\.[0-9a-f]+\.js$/.test(name));
          const { core, heap } = await import(url);
          const canvas = document.querySelector('canvas');
          const shown = canvas
            .getContext('2d')
            .getImageData(0, 0, canvas.width, canvas.height).data;
          const own = new Uint8Array(heap().buffer, core.tv_pixels(), shown.length);
          let differ = 0;
          let drawn = 0;
          let outside = 0;
          for (let i = 0; i < shown.length; i += 4) {
            if (
              shown[i] !== own[i] ||
              shown[i + 1] !== own[i + 1] ||
              shown[i + 2] !== own[i + 2] ||
              shown[i + 3] !== own[i + 3]
            )
              differ++;
            if (own[i] === 64 && own[i + 1] === 64 && own[i + 2] === 64) continue;
            drawn++;
            const x = (i / 4) % canvas.width;
            const y = Math.floor(i / 4 / canvas.width);
            if (!rects.some(([rx, ry, w, h]) => x >= rx && x < rx + w && y >= ry && y < ry + h))
              outside++;
          }
          return { differ, drawn, outside };
        }, copied);
      await face.alt('E');
      // Whole tiles of 32 device pixels (the last cut by the edge), holding every pixel drawn,
      // far fewer than the whole picture: the axes and the triangle cross it thinly.
      const first = await copies();
      assert.ok(first.length > 1, `copied ${JSON.stringify(first)}`);
      for (const [x, y, w, h] of first) {
        assert.ok(x % 32 === 0 && y % 32 === 0 && w > 0 && h > 0, `copied ${[x, y, w, h]}`);
        assert.ok(
          (w % 32 === 0 || x + w === side(1)) && (h % 32 === 0 || y + h === side(1)),
          `copied ${[x, y, w, h]}`,
        );
      }
      const area = first.reduce((sum, [, , w, h]) => sum + w * h, 0);
      assert.ok(area < (side(1) * side(1)) / 2, `copied ${area} pixels`);
      const seen = await check(first);
      assert.deepEqual(seen, { differ: 0, drawn: seen.drawn, outside: 0 });
      assert.ok(seen.drawn > 1000);

      await face.type('MaxArea_TXT', '4');
      assert.deepEqual(await copies(), []); // no drawing, no copy
      // Another scale: another triangle, copied. The same one drawn again changes the pixels
      // only where the axes, drawn first, cross it: a few tiles around its corners.
      await face.alt('E');
      const scaled = await copies();
      assert.ok(scaled.length > 0);
      assert.equal((await check(scaled)).differ, 0);
      await face.alt('E');
      const again = (await copies()).reduce((sum, [, , w, h]) => sum + w * h, 0);
      assert.ok(again <= 8 * 32 * 32, `copied ${again} pixels`);
      // Slider steps: each copies what it changed, and the canvas stays the core's pixels.
      for (let k = 0; k < 6; k++) {
        await face.key('ABC_HSB(1)', k < 3 ? 'ArrowRight' : 'PageDown');
        const step = await copies();
        assert.ok(step.length > 0, `step ${k} copied nothing`);
        assert.equal((await check(step)).differ, 0, `step ${k}`);
      }
      await face.alt('C');
      assert.deepEqual(await copies(), [full]);
      assert.deepEqual(await check([full]), { differ: 0, drawn: 0, outside: 0 });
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
