// The keyboard focus shows: each control, reached by Tab, shows a frame on all four sides of
// what shows of it, clear against what was there before (3:1 at least).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { contrast, inEachBrowser } from './face.mjs';

// How far around each edge of a control the frame may lie, in CSS pixels: outside it, and
// inside it.
const OUTSIDE = 2;
const INSIDE = 3;
const FRAME_CONTRAST = 3;

// Each control in the order Tab visits them, with what shows of it: its box less a band along
// its top or bottom that a control in front of it covers from side to side.
function tabOrder(face) {
  return face.page.evaluate(() => {
    const controls = [...document.querySelectorAll('#form [data-name]')].map((element) => ({
      element,
      rect: element.getBoundingClientRect(),
      z: Number(element.style.zIndex),
    }));
    return controls
      .filter(
        ({ element }) =>
          element.getAttribute('tabindex') === '0' || element.querySelector('[tabindex="0"]'),
      )
      .map(({ element, rect, z }) => {
        let { top, bottom } = rect;
        for (const front of controls) {
          const r = front.rect;
          if (front.z <= z || r.left > rect.left + 0.5 || r.right < rect.right - 0.5) continue;
          if (r.top <= top && r.bottom > top) top = r.bottom;
          if (r.bottom >= bottom && r.top < bottom) bottom = r.top;
        }
        return { name: element.dataset.name, left: rect.left, right: rect.right, top, bottom };
      });
  });
}

// The screen around a control's shown part, and where its edges fall in that picture.
async function around(face, shown) {
  const x = Math.max(0, Math.floor(shown.left) - OUTSIDE - 1);
  const y = Math.max(0, Math.floor(shown.top) - OUTSIDE - 1);
  const width = Math.ceil(shown.right) + OUTSIDE + 1 - x;
  const height = Math.ceil(shown.bottom) + OUTSIDE + 1 - y;
  const image = await face.shot({ x, y, width, height });
  return {
    image,
    left: Math.round(shown.left) - x,
    right: Math.round(shown.right) - x,
    top: Math.round(shown.top) - y,
    bottom: Math.round(shown.bottom) - y,
  };
}

// For each side, the share of the places along it where a pixel near the edge changed
// clearly between the two pictures.
function framedSides(before, after) {
  const changed = (x, y) =>
    x >= 0 &&
    y >= 0 &&
    x < after.image.width &&
    y < after.image.height &&
    contrast(before.image.pixel(x, y), after.image.pixel(x, y)) >= FRAME_CONTRAST;
  const { left, right, top, bottom } = after;
  const share = (from, to, isFramed) => {
    let framed = 0;
    for (let along = from; along < to; along++) if (isFramed(along)) framed++;
    return framed / Math.max(1, to - from);
  };
  const nearEdge = (edge, inward, test) => {
    for (let d = -OUTSIDE; d < INSIDE; d++) if (test(edge + inward * d)) return true;
    return false;
  };
  // Along each side, the corners are left to the sides that meet it there.
  return {
    left: share(top + INSIDE, bottom - INSIDE, (y) => nearEdge(left, 1, (x) => changed(x, y))),
    right: share(top + INSIDE, bottom - INSIDE, (y) =>
      nearEdge(right - 1, -1, (x) => changed(x, y)),
    ),
    top: share(left + INSIDE, right - INSIDE, (x) => nearEdge(top, 1, (y) => changed(x, y))),
    bottom: share(left + INSIDE, right - INSIDE, (x) =>
      nearEdge(bottom - 1, -1, (y) => changed(x, y)),
    ),
  };
}

inEachBrowser('the keyboard focus', (context) => {
  test('every control reached by Tab shows a focus frame all around what shows of it', async () => {
    const face = await context.open();
    try {
      const controls = await tabOrder(face);
      assert.equal(controls.length, 31);
      // Each picture without the focus is taken while the focus is on another control.
      const unfocused = new Map();
      for (const control of controls.slice(1))
        unfocused.set(control.name, await around(face, control));
      const focused = new Map();
      for (const [i, control] of controls.entries()) {
        if (i > 0) await face.page.keyboard.press('Tab');
        assert.equal(await face.focused(), control.name);
        focused.set(control.name, await around(face, control));
        if (i === 1) unfocused.set(controls[0].name, await around(face, controls[0]));
      }
      const faults = [];
      for (const control of controls) {
        const sides = framedSides(unfocused.get(control.name), focused.get(control.name));
        for (const [side, share] of Object.entries(sides)) {
          if (share < 0.9) faults.push(`${control.name} ${side}: ${Math.round(share * 100)} %`);
        }
      }
      assert.deepEqual(faults, []);
    } finally {
      await face.close();
    }
  });
});
