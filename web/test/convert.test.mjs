// Start-up, typing and converting both ways, with the exact texts.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { DARK_GREY, YELLOW, byName, inEachBrowser } from './face.mjs';

inEachBrowser('start-up and conversion', (context) => {
  test('the page starts as the window does', async () => {
    const face = await context.open();
    try {
      assert.equal(await face.page.title(), 'Tarvelo');
      assert.deepEqual(await face.coefficients(), ['1', '1', '1', '1']);
      assert.deepEqual(await face.crossPoints(), ['-1', '-1', '-1']);
      assert.equal(await face.text('MaxArea_TXT'), '1');
      for (const name of [
        'ABC_HSB(0)',
        'ABC_HSB(1)',
        'ABC_HSB(2)',
        'D_HSB',
        'ABG_HSB(0)',
        'ABG_HSB(1)',
        'ABG_HSB(2)',
      ]) {
        assert.equal(await face.value(name), 100, name);
      }
      assert.equal(await face.value('Area_VSB'), 50);
      for (let i = 0; i < 3; i++) assert.equal(await face.value(`color_HSB(${i})`), 255);
      for (const name of [
        'ABC_CHK(0)',
        'ABC_CHK(1)',
        'ABC_CHK(2)',
        'D_CHK',
        'ABG_CHK(0)',
        'ABG_CHK(1)',
        'ABG_CHK(2)',
      ]) {
        assert.equal(await face.checked(name), false, name);
      }
      // The banner shows the line colour, yellow, although the colour bars read 255.
      const banner = await face.page.$eval(
        byName('Title_LBL'),
        (e) => getComputedStyle(e).backgroundColor,
      );
      assert.equal(banner, 'rgb(255, 255, 0)');
      // Nothing is drawn at start-up.
      const { counts } = await face.colours();
      assert.deepEqual(Object.keys(counts), [DARK_GREY]);
      assert.equal(await face.focused(), 'ABC_TXT(0)');
      assert.deepEqual(face.errors, []);
    } finally {
      await face.close();
    }
  });

  test('equation to cross points and back, with the exact texts', async () => {
    const face = await context.open();
    try {
      await face.type('ABC_TXT(1)', '2');
      await face.type('ABC_TXT(2)', '4');
      // Typing alone converts nothing.
      assert.deepEqual(await face.crossPoints(), ['-1', '-1', '-1']);
      await face.alt('E');
      assert.deepEqual(await face.crossPoints(), ['-1', '-0.5', '-0.25']);
      assert.deepEqual(await face.coefficients(), ['1', '2', '4', '1']);

      await face.type('ABG_TXT(0)', '2');
      await face.type('ABG_TXT(1)', '-4');
      await face.type('ABG_TXT(2)', '0.5');
      await face.page.click(byName('ABGtoABCD_BTN'));
      assert.deepEqual(await face.coefficients(), ['-0.5', '0.25', '-2', '1']);
      assert.deepEqual(await face.crossPoints(), ['2', '-4', '0.5']);
    } finally {
      await face.close();
    }
  });

  test('a converted text replaces what the user typed over it, even the text it replaced', async () => {
    const face = await context.open();
    try {
      // The equation is still 1, 1, 1, 1: converting it writes the cross points that the
      // typing replaced.
      await face.type('ABG_TXT(0)', '7');
      await face.type('ABG_TXT(2)', '-1');
      assert.deepEqual(await face.crossPoints(), ['7', '-1', '-1']);
      await face.alt('E');
      assert.deepEqual(await face.crossPoints(), ['-1', '-1', '-1']);
      assert.deepEqual(face.errors, []);
    } finally {
      await face.close();
    }
  });

  test('converting back and forth drifts by the rounding to four decimals', async () => {
    const face = await context.open();
    try {
      await face.type('ABC_TXT(0)', '3');
      await face.page.click(byName('ABCDtoABG_BTN'));
      assert.equal(await face.text('ABG_TXT(0)'), '-0.3333');
      await face.alt('P');
      assert.deepEqual(await face.coefficients(), ['3.0003', '1', '1', '1']);
    } finally {
      await face.close();
    }
  });

  test('a text with no number as d converts to zeros; the triangle shrinks to the origin', async () => {
    const face = await context.open();
    try {
      await face.type('D_TXT', 'abc');
      await face.alt('E');
      assert.deepEqual(await face.crossPoints(), ['0', '0', '0']);
      assert.equal(await face.messageOpen(), false);
      // A triangle of one point draws no yellow line of any length: at most the one pixel.
      const { counts } = await face.colours();
      assert.ok((counts[YELLOW] ?? 0) <= 1, `yellow pixels: ${counts[YELLOW]}`);
    } finally {
      await face.close();
    }
  });
});
