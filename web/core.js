// The form core (WebAssembly) as the page's modules see it: the module itself, the numbers
// and texts it hands out by control id, and the selectors, kinds, roles, change bits and
// shared constants of its C API, all taken from the core's own description (load-core.js,
// web/core_api.cpp) when it starts: nothing of them is typed here.

import { loadCore } from './load-core.js';

// Filled when the core starts (startCore), before any control is made.
export let TWIPS_PER_PIXEL;
export const Kind = {}; // a control's kind: picture, hScroll, vScroll, textBox, label, ...
export const Role = {}; // what a control is: image, slider, entry, heading, text, ...
export const Num = {}; // the selectors of number(): kind, role, left, top, ..., textColour
export const Txt = {}; // the selectors of text(): name, caption, text, ..., message
// What the core tells of a control after an act, one bit each: only what the program changed
// (a text written again as it stood is not told), the accessible texts and a scroll bar's
// range one by one; "selected" comes with the text where the program selected all of it.
export const Changed = {};
// The form's type in points: default (where a control sets none), smallest, step.
export const Type = {};
// The selectors of the texts that take the plane along (share.js): shareText()'s and those of
// a picture menu item.
export const Share = {};
export const MenuText = {};

const decoder = new TextDecoder();
const encoder = new TextEncoder();

export let core; // the core's functions and memory (load-core.js), once loaded

// Loads the core from its compiled module (boot.js compiles it) and starts the form at a pixel
// density; gives the number of controls. A failure says why (load-core.js), for boot.js to
// tell the user.
export async function startCore(compiled, devicePixelRatio) {
  core = await loadCore(compiled);
  const d = core.description;
  TWIPS_PER_PIXEL = d.twipsPerPixel;
  Object.assign(Kind, d.kinds);
  Object.assign(Role, d.roles);
  Object.assign(Num, d.numbers);
  Object.assign(Txt, d.texts);
  Object.assign(Changed, d.changed);
  Object.assign(Type, d.type);
  Object.assign(Share, d.share);
  Object.assign(MenuText, d.menu);
  return core.tv_start(devicePixelRatio);
}

export function heap() {
  return core.HEAPU8; // a new view after the memory grows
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
