// What the sliders tell a screen reader: each says what its position stands for (the value
// a step writes into its entry, the colour's component, the scale), not its bare position.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { byName, inEachBrowser } from './face.mjs';

function valueText(face, name) {
  return face.page.$eval(byName(name), (bar) => bar.getAttribute('aria-valuetext'));
}

inEachBrowser('sliders for a screen reader', (context) => {
  test('at start-up each slider says the value its middle stands for', async () => {
    const face = await context.open();
    try {
      const expected = {
        'ABC_HSB(0)': '-0.2513',
        'ABC_HSB(2)': '-0.2513',
        D_HSB: '-0.2513',
        'ABG_HSB(1)': '0',
        Area_VSB: '0.954',
        'color_HSB(0)': 'red 255',
        'color_HSB(1)': 'green 255',
        'color_HSB(2)': 'blue 255',
      };
      for (const [name, text] of Object.entries(expected)) {
        assert.equal(await valueText(face, name), text, name);
      }
    } finally {
      await face.close();
    }
  });

  test("after a step a value slider says its entry's new text", async () => {
    const face = await context.open();
    try {
      // [slider, key, entry]: a step each way, by key and by arrow.
      for (const [name, key, entry] of [
        ['ABC_HSB(1)', 'ArrowRight', 'ABC_TXT(1)'],
        ['D_HSB', 'ArrowLeft', 'D_TXT'],
        ['ABG_HSB(2)', 'PageUp', 'ABG_TXT(2)'],
      ]) {
        await face.key(name, key);
        const shown = await face.text(entry);
        assert.notEqual(shown, '1');
        assert.equal(await valueText(face, name), shown, name);
      }
      await face.arrow('ABG_HSB(0)', 'less');
      assert.equal(await valueText(face, 'ABG_HSB(0)'), await face.text('ABG_TXT(0)'));
      assert.equal(await face.text('ABG_TXT(0)'), '-0.01');
      await face.key('color_HSB(1)', 'ArrowLeft');
      assert.equal(await valueText(face, 'color_HSB(1)'), 'green 254');
      await face.key('Area_VSB', 'ArrowDown');
      assert.equal(await valueText(face, 'Area_VSB'), '1.047');
      assert.equal(await face.text('MaxArea_TXT'), '1.047');
    } finally {
      await face.close();
    }
  });

  test('a ticked check box and a typed scale change what a slider stands for', async () => {
    const face = await context.open();
    try {
      await face.page.click(byName('ABC_CHK(0)'));
      assert.equal(await valueText(face, 'ABC_HSB(0)'), '-3.98');
      await face.key('ABG_HSB(0)', 'ArrowRight');
      assert.equal(await valueText(face, 'ABG_HSB(0)'), '0.01');
      await face.type('MaxArea_TXT', '10');
      assert.equal(await valueText(face, 'ABG_HSB(0)'), '0.1');
      assert.equal(await face.text('ABG_TXT(0)'), '0.01'); // the entry keeps its text
    } finally {
      await face.close();
    }
  });
});
