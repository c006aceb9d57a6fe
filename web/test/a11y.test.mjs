// An accessibility check with axe-core: no violation, at start, after a drawing, with the
// message open, with a link's notice and the picture's menu, and on a narrow window.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { test } from 'node:test';

import { inEachBrowser } from './face.mjs';

const axeSource = await readFile(
  createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
  'utf8',
);

// axe runs inside the page, brought in as the test's own script (the page's policy forbids
// any other script of its own).
async function violations(face) {
  const result = await face.page.evaluate(async (source) => {
    if (!window.axe) (0, eval)(source);
    const run = await window.axe.run(document, { resultTypes: ['violations'] });
    return run.violations.map((v) => ({
      id: v.id,
      impact: v.impact,
      nodes: v.nodes.map((n) => `${n.target.join(' ')}: ${n.failureSummary}`),
    }));
  }, axeSource);
  return result;
}

inEachBrowser('accessibility', (context) => {
  test('axe finds no violation at start and after a drawing', async () => {
    const face = await context.open();
    try {
      assert.deepEqual(await violations(face), []);
      await face.alt('E');
      await face.key('color_HSB(2)', 'Home'); // the banner goes on a darker back colour
      assert.deepEqual(await violations(face), []);
    } finally {
      await face.close();
    }
  });

  test('axe finds no violation with the message open', async () => {
    const face = await context.open();
    try {
      await face.type('ABC_TXT(0)', '0');
      await face.alt('E');
      assert.equal(await face.messageOpen(), true);
      assert.deepEqual(await violations(face), []);
    } finally {
      await face.close();
    }
  });

  test("axe finds no violation with a link's notice and the picture's menu open", async () => {
    const face = await context.open({ url: `${context.url}#v=1&a=2&as=999&zz=1` });
    try {
      assert.match(await face.page.$eval('#notice-text', (p) => p.textContent), /left out/);
      assert.deepEqual(await violations(face), []);
      await face.page.focus('[data-name="Picture1"] canvas');
      await face.page.keyboard.down('Shift');
      await face.page.keyboard.press('F10');
      await face.page.keyboard.up('Shift');
      await face.page.waitForSelector('#picture-menu:not([hidden])');
      assert.deepEqual(await violations(face), []);
    } finally {
      await face.close();
    }
  });

  test('axe finds no violation on the end page', async () => {
    const face = await context.open();
    try {
      await face.alt('X');
      assert.equal(await face.page.$eval('#ended', (e) => e.hidden), false);
      assert.deepEqual(await violations(face), []);
    } finally {
      await face.close();
    }
  });

  test('axe finds no violation on a phone-sized window', async () => {
    const face = await context.open({ width: 390, height: 800, deviceScaleFactor: 2 });
    try {
      assert.deepEqual(await violations(face), []);
    } finally {
      await face.close();
    }
  });
});
