// The zero-product message: a modal dialog with the exact text and one OK; nothing of the
// program runs while it is open; then the redraw, and the focus back where it was.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { DARK_GREY, byName, inEachBrowser } from './face.mjs';

const ZERO_PRODUCT =
  '値が純粋な０を入力することはできません。' +
  'この場合対象平面は任意の基準面かあるいは各軸の各々に平行な平面を定義します。';

inEachBrowser('the message', (context) => {
  test('a zero coefficient shows the message; nothing runs until OK', async () => {
    const face = await context.open();
    try {
      assert.equal([...ZERO_PRODUCT].length, 58);
      await face.type('ABC_TXT(1)', '0');
      await face.alt('E');
      assert.equal(await face.messageOpen(), true);
      assert.equal(await face.messageText(), ZERO_PRODUCT);
      const buttons = await face.page.$$eval('#message button', (all) =>
        all.map((b) => b.textContent),
      );
      assert.deepEqual(buttons, ['OK']);
      assert.equal(await face.page.evaluate(() => document.activeElement.id), 'message-ok');
      // The redraw waits for OK.
      assert.deepEqual(Object.keys((await face.colours()).counts), [DARK_GREY]);

      // While it is open no act reaches the program: no access key, no click, no slider key.
      await face.alt('P');
      await face.alt('X');
      const button = await face.box(byName('ABGtoABCD_BTN'));
      await face.page.mouse.click(button.x + 10, button.y + 10);
      await face.page.evaluate(() => {
        const bar = document.querySelector('[data-name="D_HSB"]');
        bar.dispatchEvent(new KeyboardEvent('keydown', { key: 'End', bubbles: true }));
      });
      assert.equal(await face.messageOpen(), true);
      assert.deepEqual(await face.coefficients(), ['1', '0', '1', '1']);
      assert.deepEqual(await face.crossPoints(), ['-1', '-1', '-1']);
      assert.equal(await face.value('D_HSB'), 100);
      assert.equal(await face.page.$eval('#ended', (e) => e.hidden), true);

      await face.closeMessage();
      // The cross points are kept, the scene is drawn from them, the focus is back.
      assert.deepEqual(await face.crossPoints(), ['-1', '-1', '-1']);
      assert.ok(Object.keys((await face.colours()).counts).length > 1);
      assert.match(await face.liveDescription(), /\b1 triangles?\b/);
      assert.equal(await face.focused(), 'ABC_TXT(1)');
    } finally {
      await face.close();
    }
  });

  test('a cross-point slider at its middle meets the zero product; Escape closes too', async () => {
    const face = await context.open();
    try {
      await face.key('ABG_HSB(2)', 'ArrowRight');
      assert.equal(await face.messageOpen(), false);
      await face.page.keyboard.press('ArrowLeft');
      assert.equal(await face.text('ABG_TXT(2)'), '0');
      assert.equal(await face.messageOpen(), true);
      assert.equal(await face.messageText(), ZERO_PRODUCT);
      // The equation keeps what the step before wrote.
      assert.deepEqual(await face.coefficients(), ['1', '1', '-100', '1']);
      await face.page.keyboard.press('Escape');
      await face.page.waitForFunction(() => !document.getElementById('message').open);
      assert.equal(await face.focused(), 'ABG_HSB(2)');
      assert.match(await face.liveDescription(), /\b2 triangles?\b/);
      // The program takes acts again.
      await face.page.keyboard.press('ArrowLeft');
      assert.equal(await face.text('ABG_TXT(2)'), '-0.01');
    } finally {
      await face.close();
    }
  });

  // What the user does right after OK, before the browser's close event comes, all in the one
  // task of the click: typing into two boxes and a slider key.
  test('what the user does right after OK reaches the program', async () => {
    const face = await context.open();
    try {
      await face.type('ABC_TXT(1)', '0');
      await face.alt('E');
      assert.equal(await face.messageOpen(), true);
      await face.page.evaluate(() => {
        const typeInto = (name, typed) => {
          const box = document.querySelector(`[data-name="${name}"]`);
          box.focus();
          box.select();
          document.execCommand('insertText', false, typed);
        };
        document.getElementById('message-ok').click();
        typeInto('ABC_TXT(1)', '4');
        typeInto('D_TXT', '0.5');
        const bar = document.querySelector('[data-name="color_HSB(0)"]');
        bar.dispatchEvent(new KeyboardEvent('keydown', { key: 'Home', bubbles: true }));
      });
      assert.equal(await face.messageOpen(), false);
      assert.equal(await face.value('color_HSB(0)'), 0);
      // The focus stays where the user put it.
      await new Promise((done) => setTimeout(done, 100));
      assert.equal(await face.focused(), 'D_TXT');
      await face.alt('E');
      assert.equal(await face.messageOpen(), false);
      assert.deepEqual(await face.coefficients(), ['1', '4', '1', '0.5']);
      assert.deepEqual(await face.crossPoints(), ['-0.5', '-0.125', '-0.5']);
      // The triangle in the line colour the bar set, from all three bars: red 0, green and
      // blue 255.
      assert.ok((await face.colours()).counts['0,255,255'] > 100);
    } finally {
      await face.close();
    }
  });

  test('Exit ends the program at once, without a question', async () => {
    const face = await context.open();
    try {
      await face.page.click(byName('exit_BTN'));
      assert.equal(await face.messageOpen(), false);
      assert.equal(await face.page.$eval('#ended', (e) => e.hidden), false);
      assert.equal(await face.page.$eval('#form', (e) => e.hidden), true);
    } finally {
      await face.close();
    }
  });
});
