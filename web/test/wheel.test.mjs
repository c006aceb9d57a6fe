// The mouse wheel over a slider: a notch is one step, as over a desktop scroll bar, and the
// page under the slider does not scroll.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { byName, inEachBrowser } from './face.mjs';
import { PHONE_PORTRAIT } from './screens.mjs';

async function wheelOver(face, name, delta) {
  const b = await face.box(`${byName(name)} .track`);
  await face.page.mouse.move(b.x + b.width / 4, b.y + b.height / 2);
  await face.page.mouse.wheel(delta);
}

// Waits for the wheel's events to arrive; the page may scroll a little later than the wheel.
const pause = () => new Promise((resume) => setTimeout(resume, 300));

inEachBrowser('the wheel', (context) => {
  test('a notch steps the slider under the pointer by one, each way', async () => {
    const face = await context.open();
    try {
      await wheelOver(face, 'ABC_HSB(0)', { deltaY: 100 });
      await pause();
      assert.equal(await face.value('ABC_HSB(0)'), 101);
      assert.equal(await face.text('ABC_TXT(0)'), '0.2513');
      await wheelOver(face, 'ABC_HSB(0)', { deltaY: -100 });
      await wheelOver(face, 'ABC_HSB(0)', { deltaY: -100 });
      await pause();
      assert.equal(await face.value('ABC_HSB(0)'), 99);
      // The scale slider: down is toward its bottom, a larger scale.
      await wheelOver(face, 'Area_VSB', { deltaY: 100 });
      await pause();
      assert.equal(await face.value('Area_VSB'), 51);
      assert.equal(await face.text('MaxArea_TXT'), '1.047');
      // Sideways too; and no other slider moved.
      await wheelOver(face, 'color_HSB(1)', { deltaX: -100 });
      await pause();
      assert.equal(await face.value('color_HSB(1)'), 254);
      assert.equal(await face.value('ABC_HSB(1)'), 100);
    } finally {
      await face.close();
    }
  });

  test('the page scrolls under the wheel, but not over a slider', async () => {
    const face = await context.open({ ...PHONE_PORTRAIT, isMobile: false, hasTouch: false });
    try {
      const scrolled = () => face.page.evaluate(() => window.scrollY);
      await face.page.$eval(byName('ABG_HSB(1)'), (bar) => bar.scrollIntoView({ block: 'center' }));
      const start = await scrolled();
      await wheelOver(face, 'ABG_HSB(1)', { deltaY: 100 });
      await pause();
      assert.equal(await face.value('ABG_HSB(1)'), 101);
      assert.equal(await scrolled(), start, 'the page stays');
      // Over a button the wheel scrolls the page as ever.
      await face.page.$eval(byName('ABGtoABCD_BTN'), (button) =>
        button.scrollIntoView({ block: 'center' }),
      );
      const atButton = await scrolled();
      const b = await face.box(byName('ABGtoABCD_BTN'));
      await face.page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
      await face.page.mouse.wheel({ deltaY: 100 });
      await face.page.waitForFunction((y) => window.scrollY > y, { timeout: 3000 }, atButton);
    } finally {
      await face.close();
    }
  });
});
