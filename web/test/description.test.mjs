// The page shows what the core describes. The same core is started here beside the page (its
// WebAssembly from the built site, its loader from web/) and given the same acts as the user
// gives the page; every control's element then is what the core's description says it is
// (its role) and shows what the core holds (names, texts, values, descriptions, colours).
import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { test } from 'node:test';

import { loadCore } from '../load-core.js';
import { byName, inEachBrowser, siteFolder } from './face.mjs';

async function compiledCore() {
  const file = (await readdir(siteFolder)).find((name) =>
    /^tarvelo-core\.[0-9a-f]+\.wasm$/.test(name),
  );
  return WebAssembly.compile(await readFile(join(siteFolder, file)));
}

// The core started at ratio 1, with what it holds read by the names of its description.
async function startedCore() {
  const core = await loadCore(compiledCore());
  const d = core.description;
  const count = core.tv_start(1);
  const text = (what, id) => {
    const pointer = core.tv_text(d.texts[what], id);
    return new TextDecoder().decode(core.HEAPU8.subarray(pointer, pointer + core.tv_text_length()));
  };
  const number = (what, id) => core.tv_number(d.numbers[what], id);
  const idOf = (name) => [...Array(count).keys()].find((id) => text('name', id) === name);
  const type = (name, typed) => {
    const bytes = new TextEncoder().encode(typed);
    core.HEAPU8.set(bytes, core.tv_input(bytes.length));
    core.tv_types(idOf(name));
  };
  return { core, d, count, text, number, idOf, type };
}

test('the core describes every function it has, and the loader takes them all', async () => {
  const module = await compiledCore();
  const exported = WebAssembly.Module.exports(module)
    .filter(({ name, kind }) => kind === 'function' && name.startsWith('tv_'))
    .map(({ name }) => name);
  const core = await loadCore(Promise.resolve(module));
  assert.deepEqual([...core.description.functions].sort(), exported.sort());
  for (const name of exported) assert.equal(typeof core[name], 'function', name);
});

// What the page shows of each control, by the core's name.
function shownOnPage() {
  const out = {};
  for (const element of document.querySelectorAll('#form [data-name]')) {
    const target = element.matches('label')
      ? element.querySelector('input')
      : (element.querySelector('canvas') ?? element);
    const describedBy = target.getAttribute('aria-describedby');
    const spoken = element.matches('.label')
      ? element.querySelector('.sr')?.textContent
      : undefined;
    const style = getComputedStyle(element);
    out[element.dataset.name] = {
      tag: element.tagName.toLowerCase(),
      role: target.getAttribute('role'),
      type: target.getAttribute('type'),
      value: target.value,
      checked: target.checked,
      label: target.getAttribute('aria-label'),
      description: describedBy ? document.getElementById(describedBy).textContent : '',
      spoken,
      valueNow: element.getAttribute('aria-valuenow'),
      valueMin: element.getAttribute('aria-valuemin'),
      valueMax: element.getAttribute('aria-valuemax'),
      valueText: element.getAttribute('aria-valuetext'),
      back: style.backgroundColor,
      colour: style.color,
    };
  }
  return out;
}

const css = (colour) => `rgb(${colour & 0xff}, ${(colour >> 8) & 0xff}, ${(colour >> 16) & 0xff})`;

// The element a role is shown as, and what it holds; [] where all agree.
function disagreements(c, id, shown) {
  const { d, text, number } = c;
  const name = text('name', id);
  const s = shown[name];
  if (!s) return [`${name}: no element`];
  const role = Object.keys(d.roles).find((r) => d.roles[r] === number('role', id));
  const out = [];
  const want = (what, got, expected) => {
    if (got !== expected)
      out.push(`${name} ${what}: ${JSON.stringify(got)}, the core's ${JSON.stringify(expected)}`);
  };
  const element = {
    image: s.role === 'img',
    slider: s.role === 'slider',
    entry: s.tag === 'input' && s.type === 'text',
    heading: s.tag === 'h1',
    text: s.tag === 'div' && s.role === null,
    checkBox: s.tag === 'label' && s.type === 'checkbox',
    button: s.tag === 'button',
  }[role];
  want(`shown as ${role}`, element, true);
  const accessibleName = text('accessibleName', id);
  const accessibleDescription = text('accessibleDescription', id);
  if (role === 'heading' || role === 'text') {
    want('spoken', s.spoken, accessibleName || accessibleDescription || text('caption', id));
  } else {
    want('name', s.label, accessibleName || null);
    want('description', s.description, accessibleDescription);
  }
  if (role === 'slider') {
    want('value', s.valueNow, String(number('value', id)));
    want('min', s.valueMin, String(number('min', id)));
    want('max', s.valueMax, String(number('max', id)));
    want('value text', s.valueText, text('valueText', id));
  }
  if (role === 'entry') want('text', s.value, text('text', id));
  if (role === 'checkBox') want('ticked', s.checked, number('value', id) === 1);
  if (number('backColor', id) >= 0 && role !== 'image') {
    want('back colour', s.back, css(number('backColor', id)));
    want('text colour', s.colour, css(number('textColour', id)));
  }
  return out;
}

inEachBrowser('the description the page applies', (context) => {
  test('every element is what the core describes and shows what the core holds', async () => {
    const face = await context.open();
    try {
      const c = await startedCore();
      const { core, idOf } = c;
      const check = async (when) => {
        const shown = await face.page.evaluate(shownOnPage);
        assert.equal(Object.keys(shown).length, c.count, `${when}: one element a control`);
        const wrong = [];
        for (let id = 0; id < c.count; id++) wrong.push(...disagreements(c, id, shown));
        assert.deepEqual(wrong, [], when);
      };
      await check('at start');

      // The same acts on the page, by the user's keys and clicks, and on the core beside it.
      await face.key('ABC_HSB(1)', 'ArrowRight');
      await face.page.keyboard.press('ArrowRight');
      core.tv_scrolls(idOf('ABC_HSB(1)'), 101);
      core.tv_scrolls(idOf('ABC_HSB(1)'), 102);
      await face.page.click(`${byName('ABG_CHK(0)')} input`);
      core.tv_checks(idOf('ABG_CHK(0)'), 1);
      await face.key('ABG_HSB(0)', 'End');
      core.tv_scrolls(idOf('ABG_HSB(0)'), 200);
      await face.key('color_HSB(1)', 'Home');
      core.tv_scrolls(idOf('color_HSB(1)'), 0);
      await face.type('MaxArea_TXT', '0');
      c.type('MaxArea_TXT', '0');
      await face.type('ABG_TXT(2)', '5');
      c.type('ABG_TXT(2)', '5');
      await face.alt('P');
      core.tv_clicks(idOf('ABGtoABCD_BTN'));
      await check('after the acts');
      assert.deepEqual(face.errors, []);
    } finally {
      await face.close();
    }
  });
});
