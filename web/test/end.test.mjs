// Exit: in a browser's tab the page says that the program has ended, readable, with the focus
// and a button that starts the program again; a window of the program's own closes.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { byName, contrast, inEachBrowser } from './face.mjs';

const ENDED = 'Tarvelo has ended.';
const AGAIN = 'Start Tarvelo again';

// What the end page shows and where the focus is: its texts with their colour and the colour
// behind them, as [r, g, b].
function endPage(face) {
  return face.page.evaluate(() => {
    const rgb = (colour) =>
      colour
        .match(/[\d.]+/g)
        .slice(0, 3)
        .map(Number);
    const behind = (element) => {
      for (let e = element; e; e = e.parentElement) {
        const back = getComputedStyle(e).backgroundColor;
        if (!/^rgba\(.*, 0\)$|^transparent$/.test(back)) return rgb(back);
      }
      return [255, 255, 255];
    };
    const page = document.getElementById('ended');
    const texts = [...page.querySelectorAll('h1, button')].map((e) => ({
      text: e.textContent,
      colour: rgb(getComputedStyle(e).color),
      back: behind(e),
      shows: e.getBoundingClientRect().width > 0,
    }));
    return {
      shown: !page.hidden && page.getBoundingClientRect().height > 0,
      formShown: !document.getElementById('form').hidden,
      texts,
      focused: page.contains(document.activeElement) ? document.activeElement.textContent : null,
    };
  });
}

async function startsAgain(face) {
  await face.page.waitForSelector('html[data-ready]', { timeout: 15000 });
  assert.deepEqual(await face.coefficients(), ['1', '1', '1', '1']);
  assert.equal(await face.focused(), 'ABC_TXT(0)');
  assert.equal(await face.page.$eval('#ended', (e) => e.hidden), true);
}

inEachBrowser('the end', (context) => {
  test('Exit in a tab: the end page, readable, with the focus; its button starts again', async () => {
    const face = await context.open();
    try {
      await face.type('ABC_TXT(0)', '2');
      await face.page.click(byName('exit_BTN'));
      const page = await endPage(face);
      assert.ok(page.shown && !page.formShown);
      assert.deepEqual(
        page.texts.map((t) => t.text),
        [ENDED, AGAIN],
      );
      for (const { text, colour, back, shows } of page.texts) {
        assert.ok(shows, text);
        assert.ok(
          contrast(colour, back) >= 4.5,
          `"${text}": ${colour} on ${back}, ${contrast(colour, back).toFixed(2)}:1`,
        );
      }
      // The focus is on the end text, so that a screen reader says it.
      assert.equal(page.focused, ENDED);
      if (context.name === 'chromium') {
        // What the browser tells a screen reader: the focused node is named by the end text.
        const focusedNode = (node) =>
          node.focused ? node : (node.children ?? []).map(focusedNode).find(Boolean);
        const node = focusedNode(await face.page.accessibility.snapshot());
        assert.equal(node?.name, ENDED);
      }
      await Promise.all([face.page.waitForNavigation(), face.page.click('#ended-again')]);
      await startsAgain(face);
      assert.deepEqual(face.errors, []);
    } finally {
      await face.close();
    }
  });

  test('Alt+X, then Tab and Enter on the button, start the program again', async () => {
    const face = await context.open();
    try {
      await face.alt('X');
      assert.equal((await endPage(face)).focused, ENDED);
      await face.page.keyboard.press('Tab');
      assert.equal((await endPage(face)).focused, AGAIN);
      await Promise.all([face.page.waitForNavigation(), face.page.keyboard.press('Enter')]);
      await startsAgain(face);
    } finally {
      await face.close();
    }
  });

  test('Exit in a window that a script opened closes that window', async () => {
    const face = await context.open();
    try {
      // The window is followed from the page that opened it (it is of the same origin), not
      // through puppeteer's page for the new window, which in Firefox now and then never saw
      // the window's page get ready.
      await face.page.evaluate((url) => {
        window.opened = window.open(url, '_blank', 'popup');
      }, context.url);
      const ready = await face.page
        .waitForFunction(() => window.opened.document.documentElement?.hasAttribute('data-ready'), {
          timeout: 15000,
        })
        .then(
          () => 'ready',
          () =>
            face.page.evaluate(
              () =>
                `not ready: ${window.opened.location.href}, ` +
                `"${window.opened.document.getElementById('loading')?.textContent}"`,
            ),
        );
      assert.equal(ready, 'ready');
      await face.page.evaluate(
        (exit) => window.opened.document.querySelector(exit).click(),
        byName('exit_BTN'),
      );
      const closed = await face.page
        .waitForFunction(() => window.opened.closed, { timeout: 10000 })
        .then(
          () => 'closed',
          () => 'stays open',
        );
      assert.equal(closed, 'closed');
      // The page that opened it goes on.
      assert.deepEqual(await face.coefficients(), ['1', '1', '1', '1']);
    } finally {
      await face.close();
    }
  });
});
