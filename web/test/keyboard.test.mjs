// Tab order, the access keys and what the controls tell a screen reader.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { inEachBrowser } from './face.mjs';
import { CHECK_BOXES, FOCUS_ORDER } from './screens.mjs';

// The desktop order: the controls up to the colour bars, the "Exp 1/t" boxes in any order, the
// coefficient sliders last.
const TAB_ORDER_HEAD = FOCUS_ORDER.slice(0, FOCUS_ORDER.indexOf(CHECK_BOXES[0]));
const TAB_ORDER_TAIL = FOCUS_ORDER.slice(TAB_ORDER_HEAD.length + CHECK_BOXES.length);

inEachBrowser('keyboard and names', (context) => {
  test('Tab visits the controls in the desktop order', async () => {
    const face = await context.open();
    try {
      const visited = [await face.focused()];
      const count = TAB_ORDER_HEAD.length + CHECK_BOXES.length + TAB_ORDER_TAIL.length;
      for (let i = 1; i < count; i++) {
        await face.page.keyboard.press('Tab');
        visited.push(await face.focused());
      }
      assert.deepEqual(visited.slice(0, TAB_ORDER_HEAD.length), TAB_ORDER_HEAD);
      const boxes = visited.slice(
        TAB_ORDER_HEAD.length,
        TAB_ORDER_HEAD.length + CHECK_BOXES.length,
      );
      assert.deepEqual([...boxes].sort(), [...CHECK_BOXES].sort());
      assert.deepEqual(visited.slice(-TAB_ORDER_TAIL.length), TAB_ORDER_TAIL);
      // And back.
      await face.page.keyboard.down('Shift');
      await face.page.keyboard.press('Tab');
      await face.page.keyboard.up('Shift');
      assert.equal(await face.focused(), 'ABC_HSB(2)');
    } finally {
      await face.close();
    }
  });

  test('Alt+E, Alt+P, Alt+C and Alt+X click their buttons, wherever the focus is', async () => {
    const face = await context.open();
    try {
      await face.type('ABC_TXT(0)', '2');
      await face.alt('E');
      assert.equal(await face.text('ABG_TXT(0)'), '-0.5');
      assert.equal(await face.focused(), 'ABC_TXT(0)');
      await face.type('ABG_TXT(1)', '4');
      await face.focus('D_HSB');
      await face.alt('P');
      assert.deepEqual(await face.coefficients(), ['2', '-0.25', '1', '1']);
      await face.alt('C');
      assert.match(await face.liveDescription(), /^Empty/);
      // A letter that is no access key does nothing.
      await face.alt('Q');
      assert.equal(await face.page.$eval('#ended', (e) => e.hidden), true);
      await face.alt('X');
      assert.equal(await face.page.$eval('#ended', (e) => e.hidden), false);
    } finally {
      await face.close();
    }
  });

  test('buttons show their captions with the access key marked, and tell it', async () => {
    const face = await context.open();
    try {
      const buttons = await face.page.$$eval('button[data-name]', (all) =>
        all.map((b) => ({
          name: b.dataset.name,
          text: b.textContent.trim(),
          key: b.querySelector('u')?.textContent,
          shortcut: b.getAttribute('aria-keyshortcuts'),
          description: document.getElementById(b.getAttribute('aria-describedby'))?.textContent,
        })),
      );
      const byButton = Object.fromEntries(buttons.map((b) => [b.name, b]));
      assert.deepEqual(
        Object.fromEntries(
          Object.entries(byButton).map(([n, b]) => [n, [b.text, b.key, b.shortcut]]),
        ),
        {
          ABCDtoABG_BTN: ['Equation to Cross Points E', 'E', 'Alt+E'],
          ABGtoABCD_BTN: ['Cross Points to Equation P', 'P', 'Alt+P'],
          exit_BTN: ['Exit X', 'X', 'Alt+X'],
          CLS_BTN: ['Picture Clear C', 'C', 'Alt+C'],
        },
      );
      for (const b of buttons) assert.ok(b.description?.length > 0, `${b.name} has a description`);
      // Every check box reads "Exp 1/t" and names its slider.
      const boxes = await face.page.$$eval('label.check-box', (all) =>
        all.map((l) => [l.textContent, l.querySelector('input').getAttribute('aria-label')]),
      );
      assert.equal(boxes.length, 7);
      for (const [caption, name] of boxes) {
        assert.equal(caption, 'Exp 1/t');
        assert.match(name, /slider as reciprocal, Exp 1\/t$/);
      }
      // Each text box and slider has a name of its own.
      const unnamed = await face.page.$$eval('input[type=text], [role=slider]', (all) =>
        all.filter((e) => !e.getAttribute('aria-label')).map((e) => e.dataset.name),
      );
      assert.deepEqual(unnamed, []);
    } finally {
      await face.close();
    }
  });
});
