// A text box shows its whole text: the text is laid out in the part of the box that shows
// (a control in front may cover a band along its top or bottom), and set smaller, down to the
// smallest size of the layout, where it would not fit at the box's own size. The core's size
// is the box's full size; only the type shown follows the text.

import { Num, TWIPS_PER_PIXEL, Type, number } from './core.js';

// Whether the box stands in the touch layout (layout.js), which sets the class on the form.
function inTouchLayout(control) {
  return control.element.closest('.touch') !== null;
}

// The smallest type of a text box: at the form's own places the core's (Type.smallest, as
// small as still reads, as in the desktop window); in the touch layout 16 CSS pixels, below
// which a phone's browser zooms into a box being typed in. The type steps by Type.step.
const SMALLEST_TOUCH_POINTS = 12;

const measure = document.createElement('canvas').getContext('2d');

// The bands of a box that a control in front covers, above and below what shows, in CSS
// pixels, from the part that the core says shows. The touch layout puts nothing in front.
function coveredBands(control) {
  if (inTouchLayout(control)) return { top: 0, bottom: 0 };
  const { id } = control;
  const top = number(Num.top, id);
  const shownTop = number(Num.shownTop, id);
  const shownBottom = shownTop + number(Num.shownHeight, id);
  return {
    top: (shownTop - top) / TWIPS_PER_PIXEL,
    bottom: (top + number(Num.height, id) - shownBottom) / TWIPS_PER_PIXEL,
  };
}

// The room a text box has for its text, worked out again only when its place, type or layout
// changes: the covered bands, the width inside its border and side padding (less a little
// for the caret), the height that shows, and its full size and font family. In two halves,
// so that many boxes are measured with one layout of the page: the bands are written for all
// of them first (setBands), then their room is read (readRoom).
function setBands(control) {
  const bands = coveredBands(control);
  const { style } = control.element;
  style.paddingTop = bands.top > 0 ? `${bands.top}px` : '';
  style.paddingBottom = bands.bottom > 0 ? `${bands.bottom}px` : '';
  control.bands = bands;
}

// A box's border, side padding and family, from the style sheet: the same for every box of a
// layout, so read from the first box measured in it (a layout's change measures anew).
let sheetLayout;
let sheet;

function boxStyle(element, touch) {
  if (sheetLayout !== touch) {
    const style = getComputedStyle(element);
    sheet = {
      border: parseFloat(style.borderLeftWidth),
      sides: parseFloat(style.paddingLeft) + parseFloat(style.paddingRight),
      family: style.fontFamily,
    };
    sheetLayout = touch;
  }
  return sheet;
}

function readRoom(control) {
  const { id, element, bands } = control;
  const set = number(Num.fontSize, id);
  const touch = inTouchLayout(control);
  const { border, sides, family } = boxStyle(element, touch);
  // At the form's places the box's size is the core's; in the touch layout, what the
  // layout gives it.
  const width = touch ? element.offsetWidth : number(Num.width, id) / TWIPS_PER_PIXEL;
  const height = touch ? element.offsetHeight : number(Num.height, id) / TWIPS_PER_PIXEL;
  control.room = {
    width: width - 2 * border - sides - 2,
    height: height - 2 * border - bands.top - bands.bottom,
    full: set > 0 ? set : Type.default,
    smallest: touch ? SMALLEST_TOUCH_POINTS : Type.smallest,
    family,
  };
  control.fitted = undefined;
}

// Each character's advance and the height of its glyph above and below the baseline, in a
// family at 100 points, measured once: a number's width is the sum of its characters'
// advances (the digits and signs of a number do not kern), so most texts need no measuring.
// Per family, the ASCII characters by their code, the others by the character.
const glyphs = new Map(); // family: { ascii: [glyph by code], others: Map(character: glyph) }
let measuredFamily; // the family the measuring context is set to

function glyphsOf(family) {
  let ofFamily = glyphs.get(family);
  if (!ofFamily) {
    ofFamily = { ascii: new Array(128).fill(null), others: new Map() };
    glyphs.set(family, ofFamily);
  }
  return ofFamily;
}

function measureGlyph(family, character) {
  if (measuredFamily !== family) {
    measure.font = `100pt ${family}`;
    measuredFamily = family;
  }
  const m = measure.measureText(character);
  return {
    advance: m.width,
    ascent: m.actualBoundingBoxAscent,
    descent: m.actualBoundingBoxDescent,
  };
}

function glyph(family, ofFamily, character) {
  let found = ofFamily.others.get(character);
  if (!found) {
    found = measureGlyph(family, character);
    ofFamily.others.set(character, found);
  }
  return found;
}

// Boxes whose fitting waits for the last fitWaiting, and those of them to be measured again.
let waits = 0;
let waiting = new Set();
let waitingPlaced = new Set();

// From now until the matching fitWaiting, boxes are fitted together, once each, with one
// layout of the page for all of them: while the page starts, or the layout changes, when
// every box is fitted.
export function waitFitting() {
  waits++;
}

export function fitWaiting() {
  if (--waits > 0) return;
  const boxes = waiting;
  const placed = waitingPlaced;
  waiting = new Set();
  waitingPlaced = new Set();
  const measured = [...boxes].filter((control) => placed.has(control) || !control.room);
  for (const control of measured) setBands(control);
  for (const control of measured) readRoom(control);
  for (const control of boxes) fit(control, control.element.value);
}

// `placed`: the box's place, type or layout changed, so its room is measured again. `value`:
// the text just written into the box, where there is one (the box holds it).
export function fitText(control, placed, value) {
  if (waits > 0) {
    waiting.add(control);
    if (placed) waitingPlaced.add(control);
    return;
  }
  if (placed || !control.room) {
    setBands(control);
    readRoom(control);
  }
  fit(control, value ?? control.element.value);
}

function fit(control, value) {
  const { element } = control;
  if (control.fitted === value) return; // the same text fits as it did
  control.fitted = value;
  const { width, height, full, smallest, family } = control.room;
  // The text's width and its glyphs' own height (the line's leading may fall outside what
  // shows) at 100 points; both grow with the size.
  const text = value || '0';
  const ofFamily = glyphsOf(family);
  const { ascii } = ofFamily;
  let advance = 0;
  let ascent = 0;
  let descent = 0;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    let g;
    if (code < 128) {
      g = ascii[code];
      if (g === null) g = ascii[code] = measureGlyph(family, text[i]);
    } else {
      // A whole character, a pair of surrogates included.
      const character = String.fromCodePoint(text.codePointAt(i));
      i += character.length - 1;
      g = glyph(family, ofFamily, character);
    }
    advance += g.advance;
    ascent = Math.max(ascent, g.ascent);
    descent = Math.max(descent, g.descent);
  }
  // A pixel to spare for rounding, then the largest step that fits, never above the full size.
  const ratio = Math.min((width - 1) / advance, (height - 3) / (ascent + descent));
  const step = Type.step;
  let points = Math.min(full, Math.floor((100 * ratio) / step) * step);
  const least = Math.min(smallest, full);
  control.tooLong = points < least;
  if (control.tooLong) points = least;
  // A text box's type is written here alone, so what was last written is what the style holds
  // (reading the style back costs more than the rest of the fitting).
  if (control.fontPoints !== points) {
    element.style.fontSize = `${points}pt`;
    control.fontPoints = points;
  }
  // Even at the smallest size the text runs past the box: its start shows, as the window
  // shows it, but where the user is typing in it.
  if (control.tooLong && document.activeElement !== element) showStart(element);
}

// The cursor at the start, as the window puts it: the browser then scrolls the start into
// view (Firefox keeps the part the cursor was in otherwise, whatever scrollLeft says).
export function showStart(box) {
  box.setSelectionRange(0, 0);
  box.scrollLeft = 0;
}
