// Every number the program writes into a box shows whole: no part of it scrolled out of the
// box, and none of it under the control in front of the box.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { byName, inEachBrowser } from './face.mjs';

// What the browser's own layout says of a text box: whether its text runs past its width, and
// where its text area starts below the control in front of it (the slider over each
// cross-point box), in CSS pixels.
async function layout(face, name, front) {
  return face.page.evaluate(
    (boxSelector, frontSelector) => {
      const box = document.querySelector(boxSelector);
      const style = getComputedStyle(box);
      const rect = box.getBoundingClientRect();
      const scale = rect.height / box.offsetHeight; // the form may be scaled down as a whole
      const above = parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop);
      const below = parseFloat(style.borderBottomWidth) + parseFloat(style.paddingBottom);
      const context = document.createElement('canvas').getContext('2d');
      context.font = `${style.fontSize} ${style.fontFamily}`;
      const glyphs = context.measureText(box.value);
      return {
        text: box.value,
        overflows: box.scrollWidth > box.clientWidth,
        frontBottom: frontSelector
          ? document.querySelector(frontSelector).getBoundingClientRect().bottom
          : -Infinity,
        textTop: rect.top + above * scale,
        room: (box.offsetHeight - above - below) * scale,
        glyphHeight: (glyphs.actualBoundingBoxAscent + glyphs.actualBoundingBoxDescent) * scale,
      };
    },
    byName(name),
    front ? byName(front) : null,
  );
}

inEachBrowser('texts whole', (context) => {
  const cases = [
    { crossPoints: ['3', '7', '-9'], equation: ['-0.3333', '-0.1429', '0.1111', '1'] },
    { crossPoints: ['0.06', '7', '-0.09'], equation: ['-16.6667', '-0.1429', '11.1111', '1'] },
  ];
  for (const { crossPoints, equation } of cases) {
    for (const window of [
      { width: 1000, height: 700 },
      { width: 390, height: 844, deviceScaleFactor: 2 },
    ]) {
      test(`cross points ${crossPoints.join(', ')} to the equation on ${window.width} x ${window.height}`, async () => {
        const face = await context.open(window);
        try {
          for (let i = 0; i < 3; i++) await face.type(`ABG_TXT(${i})`, crossPoints[i]);
          await face.alt('p');
          assert.deepEqual(await face.coefficients(), equation);
          for (const name of ['ABC_TXT(0)', 'ABC_TXT(1)', 'ABC_TXT(2)', 'D_TXT']) {
            const shown = await layout(face, name);
            assert.ok(!shown.overflows, `${name} shows "${shown.text}" whole`);
          }
          // At the form's own places each slider stands in front of its box's top; in the touch
          // layout nothing stands in front of a box (the slider is below it).
          const front = window.width >= 800;
          for (let i = 0; i < 3; i++) {
            const shown = await layout(face, `ABG_TXT(${i})`, front ? `ABG_HSB(${i})` : null);
            assert.ok(!shown.overflows, `ABG_TXT(${i}) shows "${shown.text}" whole`);
            assert.ok(
              shown.textTop >= shown.frontBottom - 0.5,
              `ABG_TXT(${i}) lays its text out below its slider: ${shown.textTop} < ${shown.frontBottom}`,
            );
            assert.ok(
              shown.glyphHeight <= shown.room + 0.5,
              `ABG_TXT(${i}): "${shown.text}" is ${shown.glyphHeight} high in ${shown.room}`,
            );
          }
          assert.deepEqual(face.errors, []);
        } finally {
          await face.close();
        }
      });
    }
  }
});

// Texts the user types, key by key or pasted whole: set smaller where they would not fit, laid
// out in what shows of the box, whole while typing and after leaving the box. A text too long
// for the box at the smallest size shows its start once the user leaves it.
inEachBrowser('typed texts whole', (context) => {
  const typedCases = [
    { name: 'ABC_TXT(0)', text: '-0.33333333' },
    { name: 'D_TXT', text: '123456.789' },
    { name: 'ABG_TXT(1)', text: '-0.33333333', front: 'ABG_HSB(1)' },
    { name: 'MaxArea_TXT', text: '12.3456789' },
    { name: 'ABC_TXT(2)', text: '-1.2345678901', paste: true },
  ];
  test('a typed number shows whole, in the box and after Tab', async () => {
    const face = await context.open();
    try {
      for (const { name, text, front, paste } of typedCases) {
        if (paste) await face.paste(name, text);
        else await face.type(name, text);
        for (const when of ['typed', 'after Tab']) {
          if (when === 'after Tab') await face.page.keyboard.press('Tab');
          const shown = await layout(face, name, front);
          const scrolled = await face.page.$eval(byName(name), (box) => box.scrollLeft);
          assert.equal(shown.text, text);
          assert.ok(!shown.overflows && scrolled === 0, `${name} shows "${text}" whole ${when}`);
          assert.ok(
            shown.glyphHeight <= shown.room + 0.5,
            `${name}: "${text}" is ${shown.glyphHeight} high in ${shown.room}`,
          );
          assert.ok(
            shown.textTop >= shown.frontBottom - 0.5,
            `${name} lays "${text}" out below ${front}`,
          );
        }
      }
      assert.deepEqual(face.errors, []);
    } finally {
      await face.close();
    }
  });

  test('a number too long for the box at any size shows its start once the box is left', async () => {
    const face = await context.open();
    try {
      const long = '-0.333333333333333333333333333333';
      const fullSize = await face.page.$eval(byName('ABC_TXT(0)'), (box) =>
        parseFloat(getComputedStyle(box).fontSize),
      );
      const box = await face.box(byName('ABC_TXT(1)'));
      await face.type('ABC_TXT(1)', long);
      await face.page.keyboard.press('Tab');
      // The screen first, before anything that makes the browser lay the page out again.
      const shown = await face.shot(box);
      const after = await face.page.$eval(byName('ABC_TXT(1)'), (box) => ({
        text: box.value,
        overflows: box.scrollWidth > box.clientWidth,
        size: parseFloat(getComputedStyle(box).fontSize),
      }));
      assert.equal(after.text, long);
      assert.ok(after.overflows);
      assert.ok(after.size < fullSize, `set smaller: ${after.size} of ${fullSize} px`);
      // What shows is what the browser shows of the box when the cursor was put at its start
      // (Firefox's scrollLeft does not tell what its box shows).
      await face.page.keyboard.down('Shift');
      await face.page.keyboard.press('Tab');
      await face.page.keyboard.up('Shift');
      await face.page.keyboard.press('Home');
      await face.page.keyboard.press('Tab');
      const start = await face.shot(box);
      let differ = 0;
      for (let y = 0; y < start.height; y++) {
        for (let x = 0; x < start.width; x++)
          if (shown.pixel(x, y).join() !== start.pixel(x, y).join()) differ++;
      }
      assert.equal(differ, 0, 'the start of the text shows');
    } finally {
      await face.close();
    }
  });
});
