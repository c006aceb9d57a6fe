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
      const scale = rect.height / box.offsetHeight;  // the form may be scaled down as a whole
      const above = parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop);
      const below = parseFloat(style.borderBottomWidth) + parseFloat(style.paddingBottom);
      const context = document.createElement('canvas').getContext('2d');
      context.font = `${style.fontSize} ${style.fontFamily}`;
      const glyphs = context.measureText(box.value);
      return {
        text: box.value,
        overflows: box.scrollWidth > box.clientWidth,
        frontBottom: frontSelector ? document.querySelector(frontSelector).getBoundingClientRect().bottom : -Infinity,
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
    for (const window of [{ width: 1000, height: 700 }, { width: 390, height: 844, deviceScaleFactor: 2 }]) {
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
          for (let i = 0; i < 3; i++) {
            const shown = await layout(face, `ABG_TXT(${i})`, `ABG_HSB(${i})`);
            assert.ok(!shown.overflows, `ABG_TXT(${i}) shows "${shown.text}" whole`);
            assert.ok(shown.textTop >= shown.frontBottom - 0.5,
              `ABG_TXT(${i}) lays its text out below its slider: ${shown.textTop} < ${shown.frontBottom}`);
            assert.ok(shown.glyphHeight <= shown.room + 0.5,
              `ABG_TXT(${i}): "${shown.text}" is ${shown.glyphHeight} high in ${shown.room}`);
          }
          assert.deepEqual(face.errors, []);
        } finally {
          await face.close();
        }
      });
    }
  }
});
