// The rules the two faces share, applied by the page: the banner's text, black or white, has
// the higher contrast ratio against the line colour behind it, at least 4.5:1, read from the
// page's computed colours after the user sets the colour with the colour bars.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { contrast, inEachBrowser } from './face.mjs';

const BLACK = [0, 0, 0];
const WHITE = [255, 255, 255];

// The colours to try: those where a brightness formula (299 r + 587 g + 114 b against 128000)
// and the contrast ratio part ways, which a page once wrote white on at 3.1 to 4.0:1 (red,
// magenta, an azure), every 120th of such colours of the 5-step grid, and a 6-step grid.
function colours() {
  const out = [
    [255, 0, 0],
    [255, 0, 255],
    [0, 127, 255],
  ];
  let apart = 0;
  for (let r = 0; r <= 255; r += 5) {
    for (let g = 0; g <= 255; g += 5) {
      for (let b = 0; b <= 255; b += 5) {
        const bright = 299 * r + 587 * g + 114 * b >= 128000;
        const blackReads = contrast([r, g, b], BLACK) >= contrast([r, g, b], WHITE);
        if (bright !== blackReads && apart++ % 120 === 0) out.push([r, g, b]);
      }
    }
  }
  for (let r = 0; r <= 255; r += 51) {
    for (let g = 0; g <= 255; g += 51) {
      for (let b = 0; b <= 255; b += 51) out.push([r, g, b]);
    }
  }
  return out;
}

const rgb = (css) => css.match(/\d+/g).slice(0, 3).map(Number);

inEachBrowser('the rules both faces apply', (context) => {
  test('the banner text has the higher contrast, at least 4.5:1, on every colour tried', async () => {
    const face = await context.open();
    try {
      const tried = colours();
      assert.ok(tried.length > 300, `${tried.length} colours`);
      // Each bar is moved by the wheel over it, as many notches as steps in one movement:
      // the page's own handling of a user's act, each colour in one act per bar.
      const shown = await face.page.evaluate((all) => {
        const bars = [0, 1, 2].map((i) => document.querySelector(`[data-name="color_HSB(${i})"]`));
        const banner = document.querySelector('[data-name="Title_LBL"]');
        const caption = banner.querySelector('span');
        return all.map((colour) => {
          colour.forEach((wanted, i) => {
            const now = Number(bars[i].getAttribute('aria-valuenow'));
            if (wanted === now) return;
            bars[i].dispatchEvent(
              new WheelEvent('wheel', {
                deltaY: (wanted - now) * 100,
                deltaMode: 0,
                bubbles: true,
                cancelable: true,
              }),
            );
          });
          return [getComputedStyle(banner).backgroundColor, getComputedStyle(caption).color];
        });
      }, tried);
      const wrong = [];
      tried.forEach((colour, i) => {
        const back = rgb(shown[i][0]);
        const text = rgb(shown[i][1]);
        assert.deepEqual(back, colour, 'the banner shows the colour the bars set');
        const other = text.join() === BLACK.join() ? WHITE : BLACK;
        const ratio = contrast(text, back);
        const isBlackOrWhite = text.join() === BLACK.join() || text.join() === WHITE.join();
        if (!isBlackOrWhite || ratio < 4.5 || ratio < contrast(other, back)) {
          wrong.push(`${colour}: text ${text} at ${ratio.toFixed(2)}:1`);
        }
      });
      assert.deepEqual(wrong, []);
      // On red the text is black (5.3:1; white would be 4.0:1).
      assert.deepEqual(rgb(shown[0][1]), BLACK);
      assert.deepEqual(face.errors, []);
    } finally {
      await face.close();
    }
  });
});
