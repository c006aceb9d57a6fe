// The scale slider and field, the colour bars and the banner.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { byName, inEachBrowser } from './face.mjs';

// Area_VSB at position p of 1..100: floor(1000 * 100^(2 ((p - 1) / 99 - 0.5))) / 1000.
const scaleCases = [
  { act: ['arrow', 'more'], position: 51, scale: '1.047' },
  { act: ['arrow', 'less'], position: 49, scale: '0.869' },
  { act: ['key', 'End'], position: 100, scale: '100' },
  { act: ['key', 'Home'], position: 1, scale: '0.01' },
  { act: ['track', 0.9], position: 51, scale: '1.047' },
];

inEachBrowser('scale and colour', (context) => {
  test('the scale slider sets the scale field and converts the equation', async () => {
    const face = await context.open();
    try {
      for (const { act, position, scale } of scaleCases) {
        // A fresh start: the address without the plane it names (a reload keeps that).
        await face.page.goto(context.url);
        await face.page.waitForSelector('html[data-ready]');
        // Cross points typed beforehand are replaced by those of the equation.
        await face.type('ABG_TXT(0)', '7');
        if (act[0] === 'arrow') await face.arrow('Area_VSB', act[1]);
        else if (act[0] === 'key') await face.key('Area_VSB', act[1]);
        else await face.clickTrack('Area_VSB', act[1]);
        assert.equal(await face.value('Area_VSB'), position, act.join(' '));
        assert.equal(await face.text('MaxArea_TXT'), scale, act.join(' '));
        assert.deepEqual(await face.crossPoints(), ['-1', '-1', '-1'], act.join(' '));
        assert.match(
          await face.liveDescription(),
          new RegExp(`at scale ${scale.replace('.', '\\.')}\\b`),
        );
      }
    } finally {
      await face.close();
    }
  });

  test('a typed scale is taken at once and drawn at the next conversion', async () => {
    const face = await context.open();
    try {
      await face.type('MaxArea_TXT', '10');
      assert.equal(await face.liveDescription(), ''); // nothing drawn
      // A cross-point slider runs from -scale to +scale: position 0 gives -10.
      await face.key('ABG_HSB(0)', 'Home');
      assert.equal(await face.text('ABG_TXT(0)'), '-10');
      assert.equal(await face.text('ABC_TXT(0)'), '0.1');
      assert.match(await face.liveDescription(), /at scale 10\b/);

      await face.type('MaxArea_TXT', '2.34567');
      assert.equal(await face.text('MaxArea_TXT'), '2.34567'); // stays as typed
      await face.alt('E');
      assert.match(await face.liveDescription(), /at scale 2\.3457\b/);
    } finally {
      await face.close();
    }
  });

  test('a scale that reads as 0 puts 1 back into the field at once', async () => {
    const face = await context.open();
    try {
      // Typed key by key: the first key that leaves a zero puts the 1 back.
      for (const typed of ['0', '']) {
        await face.type('MaxArea_TXT', typed);
        assert.equal(await face.text('MaxArea_TXT'), '1', JSON.stringify(typed));
      }
      // Each key that leaves a zero puts the 1 back selected, and the next key replaces it.
      await face.type('MaxArea_TXT', '0.5');
      assert.equal(await face.text('MaxArea_TXT'), '5');
      // Pasted whole.
      for (const pasted of ['0.00004', 'abc', '-0.00004']) {
        await face.paste('MaxArea_TXT', pasted);
        assert.equal(await face.text('MaxArea_TXT'), '1', pasted);
      }
      await face.paste('MaxArea_TXT', '0.00005');
      assert.equal(await face.text('MaxArea_TXT'), '0.00005');
    } finally {
      await face.close();
    }
  });

  // Keys typed into the field from a click on it, and what it then shows and selects; the scale
  // it holds is drawn at the next conversion.
  const putBackCases = [
    { keys: ['End', 'Backspace'], shown: '1', selected: '1', scale: '1' },
    { keys: ['End', 'Backspace', '5'], shown: '5', selected: '', scale: '5' },
    { keys: ['End', 'Backspace', '2.5'], shown: '2.5', selected: '', scale: '2.5' },
    { keys: ['End', 'Backspace', '25'], shown: '25', selected: '', scale: '25' },
    { keys: ['End', 'Backspace', 'x'], shown: '1', selected: '1', scale: '1' },
    // The selection is the box's own: a key that moves the cursor leaves the 1 to stand.
    { keys: ['End', 'Backspace', 'End', '0'], shown: '10', selected: '', scale: '10' },
  ];
  test('the 1 put back stands selected: what is typed next replaces it', async () => {
    const face = await context.open();
    try {
      for (const { keys, shown, selected, scale } of putBackCases) {
        const what = keys.join(' ');
        // A fresh start: the address without the plane it names (a reload keeps that).
        await face.page.goto(context.url);
        await face.page.waitForSelector('html[data-ready]');
        await face.page.click(byName('MaxArea_TXT'));
        for (const key of keys) {
          if (key === 'End' || key === 'Backspace') await face.page.keyboard.press(key);
          else await face.page.keyboard.type(key);
        }
        assert.equal(await face.text('MaxArea_TXT'), shown, what);
        const inSelection = await face.page.$eval(byName('MaxArea_TXT'), (box) =>
          box.value.slice(box.selectionStart, box.selectionEnd),
        );
        assert.equal(inSelection, selected, what);
        await face.alt('E');
        assert.match(
          await face.liveDescription(),
          new RegExp(`at scale ${scale.replace('.', '\\.')}\\b`),
          what,
        );
      }
    } finally {
      await face.close();
    }
  });

  test('the colour bars colour the banner at once and the next triangle', async () => {
    const face = await context.open();
    try {
      const banner = () =>
        face.page.$eval(byName('Title_LBL'), (e) => ({
          back: getComputedStyle(e).backgroundColor,
          spoken: e.querySelector('.sr').textContent,
        }));
      const before = await banner();
      assert.equal(before.back, 'rgb(255, 255, 0)');
      assert.match(before.spoken, /^Tarvelo \S+, line colour yellow \(255, 255, 0\)$/);

      // The first change takes all three bars: red 254 gives (254, 255, 255).
      await face.arrow('color_HSB(0)', 'less');
      assert.equal(await face.value('color_HSB(0)'), 254);
      assert.equal((await banner()).back, 'rgb(254, 255, 255)');
      assert.match((await banner()).spoken, /line colour \(254, 255, 255\)$/);
      await face.key('color_HSB(1)', 'Home');
      assert.equal((await banner()).back, 'rgb(254, 0, 255)');
      // The bars never draw.
      assert.equal(await face.liveDescription(), '');

      await face.alt('E');
      const { counts } = await face.colours();
      assert.ok(counts['254,0,255'] > 100, `triangle pixels: ${counts['254,0,255']}`);
      assert.equal(counts['255,255,0'], undefined);
      // Banner text stays readable: white on the dark blue that red 0, green 0 leaves.
      await face.key('color_HSB(0)', 'Home');
      const dark = await face.page.$eval(byName('Title_LBL'), (e) => getComputedStyle(e).color);
      assert.equal(dark, 'rgb(255, 255, 255)');
    } finally {
      await face.close();
    }
  });
});
