// Forced colours (a high-contrast mode), as Chromium emulates it over its DevTools protocol
// and Firefox with its colours overridden: each arrow still points its way, each bar shows
// its edge, and the banner shows the line colour.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { byName, contrast, inEachBrowser } from './face.mjs';

const CLEAR = 3; // the contrast at which a line shows

// Chromium: emulated for the page; Firefox: launched with the page's colours overridden.
async function forcedColours(page) {
  const session = await page.createCDPSession();
  await session.send('Emulation.setEmulatedMedia', {
    features: [{ name: 'forced-colors', value: 'active' }],
  });
}

function open(context) {
  const beforeLoad = context.name === 'chromium' ? forcedColours : undefined;
  return context.open({ deviceScaleFactor: 2, beforeLoad });
}

// Where the ink of an arrow's mark lies in its box: the centre of the ink against the middle
// of its extent, as a share of the extent, across and down. A triangle's ink lies toward its
// base, away from the tip it points with; a square's lies in its middle.
async function arrowMark(face, name, which) {
  const b = await face.box(`${byName(name)} .arrow.${which}`);
  const image = await face.shot(b);
  const inside = Math.ceil((3 * image.width) / b.width); // within the arrow's border
  const back = image.pixel(inside, inside);
  let count = 0;
  let sumX = 0;
  let sumY = 0;
  const extent = { left: Infinity, right: -Infinity, top: Infinity, bottom: -Infinity };
  for (let y = inside; y < image.height - inside; y++) {
    for (let x = inside; x < image.width - inside; x++) {
      if (contrast(image.pixel(x, y), back) < CLEAR) continue;
      count++;
      sumX += x + 0.5;
      sumY += y + 0.5;
      extent.left = Math.min(extent.left, x);
      extent.right = Math.max(extent.right, x + 1);
      extent.top = Math.min(extent.top, y);
      extent.bottom = Math.max(extent.bottom, y + 1);
    }
  }
  if (!count) return { count, across: 0, down: 0 };
  return {
    count,
    across: (sumX / count - (extent.left + extent.right) / 2) / (extent.right - extent.left),
    down: (sumY / count - (extent.top + extent.bottom) / 2) / (extent.bottom - extent.top),
  };
}

// For each side of a bar, the share of the places along it (less its corners) where a line
// near its edge stands clear of the colour inside the bar's track.
async function barEdges(face, name) {
  const bar = await face.box(byName(name));
  const track = await face.box(`${byName(name)} .track`);
  const margin = 3;
  const image = await face.shot({
    x: bar.x - margin,
    y: bar.y - margin,
    width: bar.width + 2 * margin,
    height: bar.height + 2 * margin,
  });
  const scale = image.width / (bar.width + 2 * margin);
  const vertical = track.height > track.width;
  // Inside the track, a quarter of the way along, away from the thumb in the middle.
  const inside = image.pixel(
    Math.round((track.x - bar.x + margin + (vertical ? track.width / 2 : track.width / 4)) * scale),
    Math.round(
      (track.y - bar.y + margin + (vertical ? track.height / 4 : track.height / 2)) * scale,
    ),
  );
  const near = Math.round(2 * scale);
  const [left, top] = [Math.round(margin * scale), Math.round(margin * scale)];
  const [right, bottom] = [image.width - left - 1, image.height - top - 1];
  const lineAt = (x, y) => contrast(image.pixel(x, y), inside) >= CLEAR;
  const share = (from, to, lineNear) => {
    let lined = 0;
    for (let along = from; along < to; along++) if (lineNear(along)) lined++;
    return lined / (to - from);
  };
  const nearX = (edge, y) =>
    [...Array(2 * near + 1).keys()].some((d) => lineAt(edge - near + d, y));
  const nearY = (edge, x) =>
    [...Array(2 * near + 1).keys()].some((d) => lineAt(x, edge - near + d));
  const corner = Math.round(margin * scale);
  return {
    left: share(top + corner, bottom - corner, (y) => nearX(left, y)),
    right: share(top + corner, bottom - corner, (y) => nearX(right, y)),
    top: share(left + corner, right - corner, (x) => nearY(top, x)),
    bottom: share(left + corner, right - corner, (x) => nearY(bottom, x)),
  };
}

async function bannerColour(face) {
  const b = await face.box(byName('Title_LBL'));
  // Near its left end, away from the centred caption.
  const image = await face.shot({ x: b.x + 4, y: b.y + b.height / 2 - 2, width: 4, height: 4 });
  return image.pixel(2, 2).join(',');
}

inEachBrowser(
  'forced colours',
  (context) => {
    test('the page is in forced colours', async () => {
      const face = await open(context);
      try {
        assert.equal(
          await face.page.evaluate(() => matchMedia('(forced-colors: active)').matches),
          true,
        );
      } finally {
        await face.close();
      }
    });

    test('each arrow points its way', async () => {
      const face = await open(context);
      try {
        const faults = [];
        for (const name of ['color_HSB(0)', 'ABG_HSB(1)', 'D_HSB', 'Area_VSB']) {
          const vertical = name === 'Area_VSB';
          for (const which of ['less', 'more']) {
            const mark = await arrowMark(face, name, which);
            // Toward Min the tip is at the left (or top), so the ink lies right of (or below) the
            // middle; toward Max the other way.
            const toBase = (vertical ? mark.down : mark.across) * (which === 'less' ? 1 : -1);
            if (!(mark.count > 0 && toBase >= 0.08)) {
              faults.push(
                `${name} ${which}: ${mark.count} ink pixels, ${toBase.toFixed(3)} toward its base`,
              );
            }
          }
        }
        assert.deepEqual(faults, []);
      } finally {
        await face.close();
      }
    });

    test('each bar shows its edge all around', async () => {
      const face = await open(context);
      try {
        const faults = [];
        // Bars with room around them, so that no neighbour's edge stands for theirs.
        for (const name of ['ABC_HSB(1)', 'Area_VSB']) {
          for (const [side, share] of Object.entries(await barEdges(face, name))) {
            if (share < 0.9) faults.push(`${name} ${side}: ${Math.round(share * 100)} %`);
          }
        }
        assert.deepEqual(faults, []);
      } finally {
        await face.close();
      }
    });

    test('the banner shows the line colour', async () => {
      const face = await open(context);
      try {
        assert.equal(await bannerColour(face), '255,255,0');
        await face.key('color_HSB(0)', 'Home');
        assert.equal(await bannerColour(face), '0,255,255');
      } finally {
        await face.close();
      }
    });
  },
  { prefs: { 'browser.display.document_color_use': 2 } },
);
