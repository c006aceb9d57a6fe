// The form core (WebAssembly) as the page's modules see it: the module itself, the numbers
// and texts it hands out by control id, and the selectors and change bits of its C API.

import { loadCore } from './load-core.js';

export const TWIPS_PER_PIXEL = 15;

// The control kinds, the what-to-read selectors and the change bits of the core's C API.
export const Kind = { picture: 0, hScroll: 1, vScroll: 2, textBox: 3, label: 4, checkBox: 5, button: 6 };
export const Num = {
  kind: 0, left: 1, top: 2, width: 3, height: 4, fontSize: 5, min: 6, max: 7, value: 8,
  backColor: 9, centred: 10, accessKey: 11, tabIndex: 12,
  shownLeft: 13, shownTop: 14, shownWidth: 15, shownHeight: 16,
};
export const Txt = {
  name: 0, caption: 1, text: 2, accessibleName: 3, accessibleDescription: 4, message: 5,
  formCaption: 6, valueText: 7, groupName: 8,
};
// What the core tells of a control after an act: only what differs from what it told before
// (a text box's text written again as it stood is not told), the accessible texts and a
// scroll bar's range one by one.
export const Changed = {
  place: 1 << 0, font: 1 << 1, caption: 1 << 2, text: 1 << 3, value: 1 << 4, backColor: 1 << 5,
  picture: 1 << 7, name: 1 << 8, description: 1 << 9, valueText: 1 << 10, range: 1 << 11,
  selected: 1 << 12,  // with the text: the program selected all of it
};

const decoder = new TextDecoder();
const encoder = new TextEncoder();

export let core;  // the core's functions and memory (load-core.js), once loaded

// Loads the core from its compiled module (boot.js compiles it) and starts the form at a pixel
// density; gives the number of controls. A failure says why (load-core.js), for boot.js to
// tell the user.
export async function startCore(compiled, devicePixelRatio) {
  core = await loadCore(compiled);
  return core.tv_start(devicePixelRatio);
}

export function heap() {
  return core.HEAPU8;  // a new view after the memory grows
}

export function text(what, id = 0) {
  const pointer = core.tv_text(what, id);
  const length = core.tv_text_length();
  if (length === 0) return '';
  const bytes = heap();
  // A short text of ASCII alone (a number, most names) is read directly; the decoder, which
  // costs more to call than such a text takes to read, reads the others.
  if (length <= 32) {
    let ascii = '';
    for (let i = pointer; i < pointer + length; i++) {
      const byte = bytes[i];
      if (byte >= 0x80) return decoder.decode(bytes.subarray(pointer, pointer + length));
      ascii += String.fromCharCode(byte);
    }
    return ascii;
  }
  return decoder.decode(bytes.subarray(pointer, pointer + length));
}

export function number(what, id) {
  return core.tv_number(what, id);
}

// Hands the whole text of a box to the core as the user's edit.
export function typeText(id, value) {
  const bytes = encoder.encode(value);
  const pointer = core.tv_input(bytes.length);
  heap().set(bytes, pointer);
  core.tv_types(id);
}
