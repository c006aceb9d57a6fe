// The value sliders as the desktop's scroll bars: arrows, track, drag and keys, each with its
// "Exp 1/t" check box. Expected texts follow the slider mapping: a coefficient slider at
// position p of 1..200 gives Round4(100 (p - 1) / 199 - 50), a cross-point slider at p of
// 0..200 gives Round4(2 (p / 200 - 0.5) * scale), each or its reciprocal when ticked.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { byName, inEachBrowser } from './face.mjs';

inEachBrowser('value sliders', (context) => {
  test('an arrow click is one step; the row converts at once', async () => {
    const face = await context.open();
    try {
      await face.arrow('ABC_HSB(1)', 'more');
      assert.equal(await face.value('ABC_HSB(1)'), 101);
      // b = Round4(100 * 100 / 199 - 50) = 0.2513; beta = Round4(-1 / 0.2513).
      assert.deepEqual(await face.coefficients(), ['1', '0.2513', '1', '1']);
      assert.deepEqual(await face.crossPoints(), ['-1', '-3.9793', '-1']);
      await face.arrow('ABC_HSB(1)', 'less');
      await face.arrow('ABC_HSB(1)', 'less');
      assert.equal(await face.value('ABC_HSB(1)'), 99);
      assert.deepEqual(await face.coefficients(), ['1', '-0.7538', '1', '1']);
      assert.deepEqual(await face.crossPoints(), ['-1', '1.3266', '-1']);
    } finally {
      await face.close();
    }
  });

  test('a track click is one large step toward the click', async () => {
    const face = await context.open();
    try {
      await face.clickTrack('ABC_HSB(0)', 0.05);
      assert.equal(await face.value('ABC_HSB(0)'), 99);
      assert.equal(await face.text('ABC_TXT(0)'), '-0.7538');
      assert.equal(await face.text('ABG_TXT(0)'), '1.3266');
      await face.clickTrack('ABC_HSB(0)', 0.95);
      assert.equal(await face.value('ABC_HSB(0)'), 100);
      assert.equal(await face.text('ABC_TXT(0)'), '-0.2513');
    } finally {
      await face.close();
    }
  });

  test('a drag changes nothing until the thumb is released, then once', async () => {
    const face = await context.open();
    try {
      const before = await face.colours();
      await face.dragThumb('ABC_HSB(0)', 1, async () => {
        // The thumb follows the pointer; the program has heard nothing yet.
        assert.equal(await face.value('ABC_HSB(0)'), 100);
        assert.equal(await face.text('ABC_TXT(0)'), '1');
        assert.deepEqual(await face.colours(), before);
      });
      assert.equal(await face.value('ABC_HSB(0)'), 200);
      assert.equal(await face.text('ABC_TXT(0)'), '50');
      assert.equal(await face.text('ABG_TXT(0)'), '-0.02');
      // One change: one triangle since the start.
      assert.match(await face.liveDescription(), /\b1 triangles?\b/);
    } finally {
      await face.close();
    }
  });

  // Keys on a focused slider, from the start position 100 of d's slider (a, b, c stay 1, so
  // every cross point is -d).
  const keyCases = [
    { key: 'ArrowRight', position: 101, d: '0.2513', cross: '-0.2513' },
    { key: 'ArrowDown', position: 101, d: '0.2513', cross: '-0.2513' },
    { key: 'PageDown', position: 101, d: '0.2513', cross: '-0.2513' },
    { key: 'ArrowLeft', position: 99, d: '-0.7538', cross: '0.7538' },
    { key: 'ArrowUp', position: 99, d: '-0.7538', cross: '0.7538' },
    { key: 'PageUp', position: 99, d: '-0.7538', cross: '0.7538' },
    { key: 'End', position: 200, d: '50', cross: '-50' },
    { key: 'Home', position: 1, d: '-50', cross: '50' },
  ];
  test('the keys step the slider as on the desktop', async () => {
    const face = await context.open();
    try {
      for (const { key, position, d, cross } of keyCases) {
        // A fresh start: the address without the plane it names (a reload keeps that).
        await face.page.goto(context.url);
        await face.page.waitForSelector('html[data-ready]');
        await face.key('D_HSB', key);
        assert.equal(await face.value('D_HSB'), position, key);
        assert.equal(await face.text('D_TXT'), d, key);
        assert.deepEqual(await face.crossPoints(), [cross, cross, cross], key);
      }
    } finally {
      await face.close();
    }
  });

  test('a key beyond the end changes nothing', async () => {
    const face = await context.open();
    try {
      await face.key('ABC_HSB(2)', 'End');
      const shown = await face.colours();
      await face.page.keyboard.press('ArrowRight');
      assert.equal(await face.value('ABC_HSB(2)'), 200);
      assert.match(await face.liveDescription(), /\b1 triangles?\b/);
      assert.deepEqual(await face.colours(), shown);
    } finally {
      await face.close();
    }
  });

  test('"Exp 1/t" changes nothing by itself; the next step takes the reciprocal', async () => {
    const face = await context.open();
    try {
      await face.page.click(byName('ABC_CHK(2)'));
      assert.equal(await face.checked('ABC_CHK(2)'), true);
      assert.deepEqual(await face.coefficients(), ['1', '1', '1', '1']);
      assert.equal(await face.liveDescription(), '');
      await face.key('ABC_HSB(2)', 'ArrowRight');
      // 1 / 0.251256... = 3.98; gamma = Round4(-1 / 3.98).
      assert.equal(await face.text('ABC_TXT(2)'), '3.98');
      assert.equal(await face.text('ABG_TXT(2)'), '-0.2513');
      // Unticked by the keyboard: the next step is linear again.
      await face.focus('ABC_CHK(2)');
      await face.page.keyboard.press(' ');
      assert.equal(await face.checked('ABC_CHK(2)'), false);
      await face.key('ABC_HSB(2)', 'ArrowLeft');
      assert.equal(await face.text('ABC_TXT(2)'), '-0.2513');
    } finally {
      await face.close();
    }
  });

  test('a cross-point slider converts cross points to the equation', async () => {
    const face = await context.open();
    try {
      await face.arrow('ABG_HSB(0)', 'more');
      assert.equal(await face.value('ABG_HSB(0)'), 101);
      assert.deepEqual(await face.crossPoints(), ['0.01', '-1', '-1']);
      assert.deepEqual(await face.coefficients(), ['-100', '1', '1', '1']);
      await face.key('ABG_HSB(0)', 'Home');
      assert.deepEqual(await face.crossPoints(), ['-1', '-1', '-1']);
      assert.deepEqual(await face.coefficients(), ['1', '1', '1', '1']);
      // Ticked, dragged to about three quarters: the reciprocal of 2 (p / 200 - 0.5). The
      // pointer lands on whole pixels, so the thumb may stop a position either side.
      await face.page.click(byName('ABG_CHK(1)'));
      await face.dragThumb('ABG_HSB(1)', 0.75);
      const expected = {
        149: ['2.0408', '-0.49'],
        150: ['2', '-0.5'],
        151: ['1.9608', '-0.51'],
      }[await face.value('ABG_HSB(1)')];
      assert.ok(expected, `position ${await face.value('ABG_HSB(1)')}`);
      assert.deepEqual(await face.texts('ABG_TXT(1)', 'ABC_TXT(1)'), expected);
    } finally {
      await face.close();
    }
  });

  test('a slider tells its role and value', async () => {
    const face = await context.open();
    try {
      const bar = await face.page.$eval(byName('ABC_HSB(0)'), (e) => ({
        role: e.getAttribute('role'),
        min: e.getAttribute('aria-valuemin'),
        max: e.getAttribute('aria-valuemax'),
        now: e.getAttribute('aria-valuenow'),
        orientation: e.getAttribute('aria-orientation'),
        name: e.getAttribute('aria-label'),
      }));
      assert.deepEqual(bar, {
        role: 'slider',
        min: '1',
        max: '200',
        now: '100',
        orientation: 'horizontal',
        name: 'Coefficient a slider',
      });
      await face.key('ABC_HSB(0)', 'ArrowRight');
      assert.equal(
        await face.page.$eval(byName('ABC_HSB(0)'), (e) => e.getAttribute('aria-valuenow')),
        '101',
      );
      assert.equal(
        await face.page.$eval(byName('Area_VSB'), (e) => e.getAttribute('aria-orientation')),
        'vertical',
      );
    } finally {
      await face.close();
    }
  });
});
