// Tarvelo's web face: one element for each control of the form core (WebAssembly), shown as
// the core holds it, and the user's acts handed to the core. The core holds every text,
// value and pixel; this page keeps no copy of them and no state of the program.

import createTarveloCore from './tarvelo-core.js';

const TWIPS_PER_PIXEL = 15;

// The control kinds, the what-to-read selectors and the change bits of the core's C API.
const Kind = { picture: 0, hScroll: 1, vScroll: 2, textBox: 3, label: 4, checkBox: 5, button: 6 };
const Num = {
  kind: 0, left: 1, top: 2, width: 3, height: 4, fontSize: 5, min: 6, max: 7, value: 8,
  backColor: 9, centred: 10, accessKey: 11, tabIndex: 12,
  shownLeft: 13, shownTop: 14, shownWidth: 15, shownHeight: 16,
};
const Txt = {
  name: 0, caption: 1, text: 2, accessibleName: 3, accessibleDescription: 4, message: 5,
  formCaption: 6, valueText: 7,
};
const Changed = {
  place: 1 << 0, font: 1 << 1, caption: 1 << 2, text: 1 << 3, value: 1 << 4, backColor: 1 << 5,
  accessible: 1 << 6, picture: 1 << 7,
};
const EVERYTHING = 0xff;

// Scroll bars: how long an arrow or the track must be held before it repeats, and how often.
const REPEAT_DELAY_MS = 500;
const REPEAT_INTERVAL_MS = 50;
const MIN_THUMB_PX = 20;

const decoder = new TextDecoder();
const encoder = new TextEncoder();

let core;                 // the WebAssembly module's exports
const controls = [];      // per control id: { id, kind, name, element, ... }
let formElement;
let messageOpen = false;
let ended = false;

function heap() {
  return core.HEAPU8;  // a new view after the memory grows
}

function text(what, id = 0) {
  const pointer = core._tv_text(what, id);
  const length = core._tv_text_length();
  return length ? decoder.decode(heap().subarray(pointer, pointer + length)) : '';
}

function number(what, id) {
  return core._tv_number(what, id);
}

function cssColour(colour) {
  const r = colour & 0xff;
  const g = (colour >> 8) & 0xff;
  const b = (colour >> 16) & 0xff;
  return `rgb(${r}, ${g}, ${b})`;
}

// Black or white text, whichever reads better on the colour.
function textColourOn(colour) {
  const r = colour & 0xff;
  const g = (colour >> 8) & 0xff;
  const b = (colour >> 16) & 0xff;
  return 299 * r + 587 * g + 114 * b >= 128000 ? '#000' : '#fff';
}

function px(twips) {
  return `${twips / TWIPS_PER_PIXEL}px`;
}

// A caption with "&" before its access key: the key underlined, "&&" a plain "&".
function showCaption(element, caption) {
  element.replaceChildren();
  let plain = '';
  for (let i = 0; i < caption.length; i++) {
    const c = caption[i];
    if (c === '&' && i + 1 < caption.length) {
      const next = caption[++i];
      if (next === '&') {
        plain += '&';
        continue;
      }
      if (plain) element.append(plain);
      plain = '';
      const key = document.createElement('u');
      key.textContent = next;
      element.append(key);
      continue;
    }
    plain += c;
  }
  if (plain) element.append(plain);
}

// Writes to the document only what differs from what it holds: an event changes a few of the
// things a control shows, and the browser takes every write of an attribute as a change (a
// mutation record, and an accessibility event for a screen reader).
function setAttributeIfChanged(element, name, value) {
  const wanted = String(value);
  if (element.getAttribute(name) !== wanted) element.setAttribute(name, wanted);
}

function removeAttributeIfPresent(element, name) {
  if (element.hasAttribute(name)) element.removeAttribute(name);
}

function setStyleIfChanged(style, property, value) {
  if (style[property] !== value) style[property] = value;
}

function setTextIfChanged(element, value) {
  if (element.textContent !== value) element.textContent = value;
}

function hidden(className = 'sr') {
  const span = document.createElement('span');
  span.className = className;
  return span;
}

// ---- Building the controls -------------------------------------------------------------

function buildControl(id) {
  const control = {
    id,
    kind: number(Num.kind, id),
    name: text(Txt.name, id),
    tabIndex: number(Num.tabIndex, id),
  };
  let element;
  switch (control.kind) {
    case Kind.picture:
      element = buildPicture(control);
      break;
    case Kind.hScroll:
    case Kind.vScroll:
      element = buildScrollBar(control);
      break;
    case Kind.textBox: {
      element = document.createElement('input');
      element.type = 'text';
      element.className = 'text-box';
      element.spellcheck = false;
      element.autocomplete = 'off';
      element.setAttribute('autocapitalize', 'off');
      element.setAttribute('autocorrect', 'off');
      element.addEventListener('input', () => act(() => typed(control)));
      control.focusTarget = element;
      break;
    }
    case Kind.label: {
      element = document.createElement(control.name === 'Title_LBL' ? 'h1' : 'div');
      element.className = 'label';
      control.shown = document.createElement('span');
      control.shown.setAttribute('aria-hidden', 'true');
      control.spoken = hidden();
      element.append(control.shown, control.spoken);
      break;
    }
    case Kind.checkBox: {
      element = document.createElement('label');
      element.className = 'check-box';
      const box = document.createElement('input');
      box.type = 'checkbox';
      control.caption = document.createElement('span');
      element.append(box, control.caption);
      box.addEventListener('change', () => act(() => core._tv_checks(id, box.checked ? 1 : 0)));
      control.focusTarget = control.input = box;
      break;
    }
    case Kind.button: {
      element = document.createElement('button');
      element.type = 'button';
      element.className = 'button';
      control.caption = document.createElement('span');
      element.append(control.caption);
      element.addEventListener('click', () => act(() => core._tv_clicks(id)));
      control.focusTarget = element;
      break;
    }
    default:
      element = document.createElement('div');
  }
  element.dataset.name = control.name;
  element.id = control.name.replace(/[()]/g, '');
  element.classList.add('control');
  control.element = element;
  if (control.focusTarget) control.focusTarget.tabIndex = control.tabIndex >= 0 ? 0 : -1;
  if (number(Num.centred, id)) element.classList.add('centred');
  // A description, where the control has one, is read from a hidden element beside it.
  control.description = hidden();
  control.description.id = `${element.id}-description`;
  return control;
}

function buildPicture(control) {
  const element = document.createElement('div');
  element.className = 'picture';
  const canvas = document.createElement('canvas');
  canvas.setAttribute('role', 'img');
  canvas.width = 1;
  canvas.height = 1;
  element.append(canvas);
  control.canvas = canvas;
  control.context = canvas.getContext('2d', { alpha: false });
  control.focusTarget = canvas;
  // After each redraw the picture's description is told to a screen reader, politely.
  control.live = document.getElementById('picture-live');
  return element;
}

// ---- Scroll bars -----------------------------------------------------------------------
//
// As the desktop's: a click on an arrow is one small step and a click on the track one large
// step toward the click (both repeat while held), a dragged thumb changes the value once, on
// release; the arrow keys, Page Up and Page Down step, Home and End go to the ends. Both steps
// are 1. Up, Page Up, Home and the left arrow go toward Min; the others toward Max.

const SMALL_STEP = 1;
const LARGE_STEP = 1;

function buildScrollBar(control) {
  const vertical = control.kind === Kind.vScroll;
  control.vertical = vertical;
  const element = document.createElement('div');
  element.className = `scroll-bar ${vertical ? 'vertical' : 'horizontal'}`;
  element.setAttribute('role', 'slider');
  element.setAttribute('aria-orientation', vertical ? 'vertical' : 'horizontal');
  const less = document.createElement('div');
  less.className = 'arrow less';
  const track = document.createElement('div');
  track.className = 'track';
  const thumb = document.createElement('div');
  thumb.className = 'thumb';
  track.append(thumb);
  const more = document.createElement('div');
  more.className = 'arrow more';
  element.append(less, track, more);
  Object.assign(control, { less, more, track, thumb, press: null, drag: null });
  control.focusTarget = element;

  element.addEventListener('keydown', (event) => scrollKey(control, event));
  element.addEventListener('pointerdown', (event) => scrollPress(control, event));
  element.addEventListener('pointermove', (event) => scrollMove(control, event));
  element.addEventListener('pointerup', (event) => scrollRelease(control, event));
  element.addEventListener('pointercancel', () => endPress(control));
  element.addEventListener('lostpointercapture', () => endPress(control));
  return element;
}

function scrollTo(control, value) {
  act(() => core._tv_scrolls(control.id, value));
}

function scrollKey(control, event) {
  if (event.altKey || event.ctrlKey || event.metaKey) return;
  const target = scrollKeyTarget(control, event.key);
  if (target === undefined) return;
  event.preventDefault();
  scrollTo(control, target);
}

function scrollKeyTarget(control, key) {
  switch (key) {
    case 'ArrowLeft':
    case 'ArrowUp':
      return number(Num.value, control.id) - SMALL_STEP;
    case 'ArrowRight':
    case 'ArrowDown':
      return number(Num.value, control.id) + SMALL_STEP;
    case 'PageUp':
      return number(Num.value, control.id) - LARGE_STEP;
    case 'PageDown':
      return number(Num.value, control.id) + LARGE_STEP;
    case 'Home':
      return number(Num.min, control.id);
    case 'End':
      return number(Num.max, control.id);
    default:
      return undefined;
  }
}

// Where along the bar a pointer is, from 0 at the Min end of the track to 1 at its Max end.
function trackFraction(control, event) {
  const r = control.track.getBoundingClientRect();
  const thumb = control.thumb.getBoundingClientRect();
  const along = control.vertical ? event.clientY - r.top : event.clientX - r.left;
  const length = control.vertical ? r.height : r.width;
  const thumbLength = control.vertical ? thumb.height : thumb.width;
  const room = length - thumbLength;
  return room > 0 ? (along - thumbLength / 2) / room : 0;
}

function thumbSpan(control) {
  const r = control.thumb.getBoundingClientRect();
  return control.vertical ? [r.top, r.bottom] : [r.left, r.right];
}

function scrollPress(control, event) {
  if (event.button !== 0 || messageOpen) return;
  event.preventDefault();
  control.element.focus();
  const target = event.target;
  const min = number(Num.min, control.id);
  const max = number(Num.max, control.id);
  control.element.setPointerCapture(event.pointerId);
  if (target === control.thumb) {
    const value = number(Num.value, control.id);
    control.drag = { pointerId: event.pointerId, value, offset: trackFraction(control, event) };
    control.drag.start = value;
    control.element.classList.add('dragging');
    return;
  }
  let step;
  if (target === control.less || target === control.more) {
    const sign = target === control.less ? -1 : 1;
    step = () => sign * SMALL_STEP;
  } else {
    // The track: a large step toward the pointer, until the thumb is under it.
    const where = control.vertical ? event.clientY : event.clientX;
    step = () => {
      const [from, to] = thumbSpan(control);
      if (where < from) return -LARGE_STEP;
      if (where >= to) return LARGE_STEP;
      return 0;
    };
  }
  const once = () => {
    const s = step();
    if (s === 0) return false;
    const value = number(Num.value, control.id);
    const next = Math.min(max, Math.max(min, value + s));
    if (next === value) return false;
    scrollTo(control, next);
    return !messageOpen;
  };
  control.press = { pointerId: event.pointerId, timer: 0 };
  if (!once()) return;
  const repeat = () => {
    if (!control.press) return;
    control.press.timer = once() ? setTimeout(repeat, REPEAT_INTERVAL_MS) : 0;
  };
  control.press.timer = setTimeout(repeat, REPEAT_DELAY_MS);
}

function dragValue(control, event) {
  const min = number(Num.min, control.id);
  const max = number(Num.max, control.id);
  const { start, offset } = control.drag;
  const startFraction = max > min ? (start - min) / (max - min) : 0;
  const fraction = startFraction + (trackFraction(control, event) - offset);
  return Math.min(max, Math.max(min, Math.round(min + fraction * (max - min))));
}

// While the thumb is dragged only the thumb moves; the program hears nothing until release.
function scrollMove(control, event) {
  if (!control.drag || event.pointerId !== control.drag.pointerId) return;
  control.drag.value = dragValue(control, event);
  placeThumb(control, control.drag.value);
}

function scrollRelease(control, event) {
  if (control.drag && event.pointerId === control.drag.pointerId) {
    const value = dragValue(control, event);
    control.drag = null;
    control.element.classList.remove('dragging');
    if (value !== number(Num.value, control.id)) scrollTo(control, value);
    else placeThumb(control, value);
  }
  endPress(control);
}

// Ends a press or a drag without a change: at the message box, a lost capture or a cancel.
function endPress(control) {
  if (control.press) clearTimeout(control.press.timer);
  control.press = null;
  if (control.drag) {
    control.drag = null;
    control.element.classList.remove('dragging');
    placeThumb(control, number(Num.value, control.id));
  }
}

function placeThumb(control, value) {
  const min = number(Num.min, control.id);
  const max = number(Num.max, control.id);
  const fraction = max > min ? (value - min) / (max - min) : 0;
  // The thumb's length shows a large step against the range, never shorter than MIN_THUMB_PX.
  const share = LARGE_STEP / (max - min + LARGE_STEP);
  const length = `max(${MIN_THUMB_PX}px, ${share * 100}%)`;
  const start = `calc((100% - ${length}) * ${fraction})`;
  // The thumb's style is written by this function alone, so what it last wrote is what the
  // style holds (reading a calc() back from the style costs more than the write).
  const style = control.thumb.style;
  if (control.thumbLength !== length) {
    style[control.vertical ? 'height' : 'width'] = length;
    control.thumbLength = length;
  }
  if (control.thumbStart !== start) {
    style[control.vertical ? 'top' : 'left'] = start;
    control.thumbStart = start;
  }
}

// ---- Showing what the core holds -------------------------------------------------------

function show(control, changed) {
  const { id, element, kind } = control;
  if (changed & Changed.place) {
    const s = element.style;
    s.left = px(number(Num.left, id));
    s.top = px(number(Num.top, id));
    s.width = px(number(Num.width, id));
    s.height = px(number(Num.height, id));
  }
  if (changed & Changed.font) {
    const points = number(Num.fontSize, id);
    element.style.fontSize = points > 0 ? `${points}pt` : '';
  }
  if (changed & Changed.caption) {
    const caption = text(Txt.caption, id);
    if (kind === Kind.button) {
      showCaption(control.caption, caption);
      const key = number(Num.accessKey, id);
      if (key) element.setAttribute('aria-keyshortcuts', `Alt+${String.fromCharCode(key)}`);
      else element.removeAttribute('aria-keyshortcuts');
    } else if (kind === Kind.checkBox) {
      control.caption.textContent = caption;
    } else if (kind === Kind.label) {
      control.shown.textContent = caption;
    }
  }
  if ((changed & Changed.text) && kind === Kind.textBox) {
    const value = text(Txt.text, id);
    if (element.value !== value) element.value = value;
  }
  if ((changed & (Changed.place | Changed.font | Changed.text)) && kind === Kind.textBox) {
    fitText(control, (changed & (Changed.place | Changed.font)) !== 0);
  }
  if (changed & Changed.value) {
    if (kind === Kind.hScroll || kind === Kind.vScroll) {
      const value = number(Num.value, id);
      setAttributeIfChanged(element, 'aria-valuemin', number(Num.min, id));
      setAttributeIfChanged(element, 'aria-valuemax', number(Num.max, id));
      setAttributeIfChanged(element, 'aria-valuenow', value);
      if (!control.drag) placeThumb(control, value);
    } else if (kind === Kind.checkBox) {
      control.input.checked = number(Num.value, id) === 1;
    }
  }
  if (changed & Changed.backColor) {
    const colour = number(Num.backColor, id);
    if (colour >= 0) {
      element.style.backgroundColor = cssColour(colour);
      element.style.color = textColourOn(colour);
    }
  }
  if (changed & (Changed.accessible | Changed.caption)) showAccessible(control);
  if ((changed & Changed.picture) && kind === Kind.picture) showPicture(control, false);
}

// A text box shows its whole text: the text is laid out in the part of the box that shows
// (a control in front may cover a band along its top or bottom), and set smaller, down to
// SMALLEST_POINTS, where it would not fit at the box's own size. The core's size is the
// box's full size; only the type shown follows the text.
const SMALLEST_POINTS = 7;
const POINT_STEP = 0.5;
const measure = document.createElement('canvas').getContext('2d');

// The bands along the top and bottom of a control that the controls in front cover, in CSS
// pixels, from the part that the core says shows.
function coveredBands(control) {
  const { id } = control;
  const top = number(Num.top, id);
  const shownTop = number(Num.shownTop, id);
  const shownBottom = shownTop + number(Num.shownHeight, id);
  return {
    top: (shownTop - top) / TWIPS_PER_PIXEL,
    bottom: (top + number(Num.height, id) - shownBottom) / TWIPS_PER_PIXEL,
  };
}

// The room a text box has for its text, worked out again only when its place or type
// changes: the covered bands, the width inside its border and side padding (less a little
// for the caret), the height that shows, and its full size and font family.
function measureRoom(control) {
  const { id, element } = control;
  const bands = coveredBands(control);
  element.style.paddingTop = bands.top > 0 ? `${bands.top}px` : '';
  element.style.paddingBottom = bands.bottom > 0 ? `${bands.bottom}px` : '';
  const set = number(Num.fontSize, id);
  const style = getComputedStyle(element);
  control.room = {
    width: number(Num.width, id) / TWIPS_PER_PIXEL - 2 * parseFloat(style.borderLeftWidth) -
      parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 2,
    height: number(Num.height, id) / TWIPS_PER_PIXEL - 2 * parseFloat(style.borderTopWidth) -
      bands.top - bands.bottom,
    full: set > 0 ? set : 9,
    family: style.fontFamily,
  };
  control.fitted = undefined;
}

// Each character's advance and the height of its glyph above and below the baseline, in a
// family at 100 points, measured once: a number's width is the sum of its characters'
// advances (the digits and signs of a number do not kern), so most texts need no measuring.
const glyphs = new Map();

function glyph(family, character) {
  const key = `${family}\u0000${character}`;
  let found = glyphs.get(key);
  if (!found) {
    measure.font = `100pt ${family}`;
    const m = measure.measureText(character);
    found = { advance: m.width, ascent: m.actualBoundingBoxAscent, descent: m.actualBoundingBoxDescent };
    glyphs.set(key, found);
  }
  return found;
}

function fitText(control, placed) {
  const { element } = control;
  if (placed || !control.room) measureRoom(control);
  const value = element.value;
  if (control.fitted === value) return;  // the same text fits as it did
  control.fitted = value;
  const { width, height, full, family } = control.room;
  // The text's width and its glyphs' own height (the line's leading may fall outside what
  // shows) at 100 points; both grow with the size.
  let advance = 0;
  let ascent = 0;
  let descent = 0;
  for (const character of value || '0') {
    const g = glyph(family, character);
    advance += g.advance;
    ascent = Math.max(ascent, g.ascent);
    descent = Math.max(descent, g.descent);
  }
  // A pixel to spare for rounding, then the largest step that fits, never above the full size.
  const ratio = Math.min((width - 1) / advance, (height - 3) / (ascent + descent));
  let points = Math.min(full, Math.floor((100 * ratio) / POINT_STEP) * POINT_STEP);
  points = Math.max(points, SMALLEST_POINTS);
  const size = `${points}pt`;
  if (element.style.fontSize !== size) element.style.fontSize = size;
}

// The accessible name and description: a control that shows its caption has that as its
// name; a label says its name, or else its description, or else its caption.
function showAccessible(control) {
  const { id, kind } = control;
  const name = text(Txt.accessibleName, id);
  const description = text(Txt.accessibleDescription, id);
  if (kind === Kind.label) {
    control.spoken.textContent = name || description || text(Txt.caption, id);
    return;
  }
  const target = control.focusTarget;
  // A slider says what its position stands for ("-0.2513", "red 255"), not the bare position.
  if (kind === Kind.hScroll || kind === Kind.vScroll) {
    setAttributeIfChanged(target, 'aria-valuetext', text(Txt.valueText, id));
  }
  if (name) setAttributeIfChanged(target, 'aria-label', name);
  else removeAttributeIfPresent(target, 'aria-label');
  setTextIfChanged(control.description, description);
  // Told after every redraw, also when it says the same as before.
  if (kind === Kind.picture && control.shownOnce) control.live.textContent = description;
  if (description) setAttributeIfChanged(target, 'aria-describedby', control.description.id);
  else removeAttributeIfPresent(target, 'aria-describedby');
}

// The picture's pixels: only the rectangle that changed is copied onto the canvas, which
// holds one canvas pixel per device pixel and so is drawn unscaled.
function showPicture(control, all) {
  const width = core._tv_picture(0);
  const height = core._tv_picture(1);
  const ratio = core._tv_device_pixel_ratio();
  const canvas = control.canvas;
  const dirty = core._tv_take_dirty() >> 2;
  const ints = core.HEAP32;  // a new view after the memory grows
  let x = ints[dirty];
  let y = ints[dirty + 1];
  let w = ints[dirty + 2];
  let h = ints[dirty + 3];
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
    all = true;
  }
  setStyleIfChanged(canvas.style, 'width', `${width / ratio}px`);
  setStyleIfChanged(canvas.style, 'height', `${height / ratio}px`);
  if (all) {
    x = y = 0;
    w = width;
    h = height;
  }
  if (w <= 0 || h <= 0) return;
  control.context.putImageData(pictureImage(control, width, height), 0, 0, x, y, w, h);
}

// The core's pixels as an image, without a copy; made again when the memory has grown (its
// former buffer is then detached) or the picture has moved or changed its size.
function pictureImage(control, width, height) {
  const buffer = heap().buffer;
  const pointer = core._tv_pixels();
  const image = control.image;
  if (image && image.data.buffer === buffer && image.data.byteOffset === pointer &&
      image.width === width && image.height === height) {
    return image;
  }
  control.image = new ImageData(new Uint8ClampedArray(buffer, pointer, width * height * 4), width, height);
  return control.image;
}

function showChanges() {
  for (const control of controls) {
    const changed = core._tv_take_changed(control.id);
    if (changed) show(control, changed);
  }
}

// ---- The user's acts -------------------------------------------------------------------

function typed(control) {
  const bytes = encoder.encode(control.element.value);
  const pointer = core._tv_input(bytes.length);
  heap().set(bytes, pointer);
  core._tv_types(control.id);
}

// Runs one act of the user, then shows what it changed, the message it raised and its end.
function act(run) {
  if (messageOpen || ended) return;
  run();
  afterAct();
}

function afterAct() {
  showChanges();
  if (text(Txt.message)) showMessage();
  if (core._tv_unloaded()) end();
}

function onKeyDown(event) {
  if (!event.altKey || event.ctrlKey || event.metaKey || messageOpen || ended) return;
  // The key's place, not its character: Alt changes the character on some keyboards.
  const match = /^Key([A-Z])$/.exec(event.code);
  if (!match) return;
  let taken = false;
  act(() => {
    taken = core._tv_presses_access_key(match[1].charCodeAt(0)) !== 0;
  });
  if (taken) event.preventDefault();
}

// ---- The message box -------------------------------------------------------------------

function showMessage() {
  const dialog = document.getElementById('message');
  const message = text(Txt.message);
  for (const control of controls) {
    if (control.vertical !== undefined) endPress(control);
  }
  const returnFocus = document.activeElement;
  const textElement = document.getElementById('message-text');
  textElement.textContent = message;
  // The zero-product message is Japanese; say so, for the voice and the font.
  textElement.lang = /[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]/.test(message) ? 'ja' : 'en';
  messageOpen = true;
  formElement.setAttribute('aria-hidden', 'true');
  dialog.addEventListener(
    'close',
    () => {
      messageOpen = false;
      formElement.removeAttribute('aria-hidden');
      core._tv_message_closed();
      afterAct();
      if (returnFocus && returnFocus.isConnected && !ended) returnFocus.focus();
    },
    { once: true },
  );
  dialog.showModal();
  document.getElementById('message-ok').focus();
}

function end() {
  ended = true;
  formElement.hidden = true;
  // A page cannot close the browser's tab or window; it says that the program has ended.
  document.getElementById('ended').hidden = false;
}

// ---- Fitting the form into the window --------------------------------------------------

let formWidth = 0;
let formHeight = 0;
let formScale = 1;
let pictureRatio = 0;

// Where the window is smaller than the form, the form is scaled down as a whole. The
// picture then holds as many device pixels as it covers, so it stays sharp.
function fit() {
  const stage = document.getElementById('stage');
  formScale = Math.min(1, window.innerWidth / formWidth, window.innerHeight / formHeight);
  formElement.style.transform = formScale < 1 ? `scale(${formScale})` : '';
  stage.style.width = `${formWidth * formScale}px`;
  stage.style.height = `${formHeight * formScale}px`;
  followPixelRatio();
}

function followPixelRatio() {
  const ratio = (window.devicePixelRatio || 1) * formScale;
  if (ratio === pictureRatio) return;
  pictureRatio = ratio;
  core._tv_set_device_pixel_ratio(ratio);
  core._tv_take_changed(0);
  showPicture(controls[0], true);
}

function watchPixelRatio() {
  const query = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
  query.addEventListener(
    'change',
    () => {
      fit();
      watchPixelRatio();
    },
    { once: true },
  );
}

// ---- Start -----------------------------------------------------------------------------

async function start() {
  core = await createTarveloCore();
  const count = core._tv_start((window.devicePixelRatio || 1));
  formElement = document.getElementById('form');
  document.title = text(Txt.formCaption);
  formElement.style.backgroundColor = cssColour(core._tv_form_back_color());
  formWidth = core._tv_outer(0) / TWIPS_PER_PIXEL;
  formHeight = core._tv_outer(1) / TWIPS_PER_PIXEL;
  formElement.style.width = `${formWidth}px`;
  formElement.style.height = `${formHeight}px`;

  for (let id = 0; id < count; id++) controls.push(buildControl(id));
  // Front to back as the core stacks them; in the document in focus order, the ones that
  // take no focus last, so that Tab and a screen reader go the desktop's way.
  for (let i = 0; i < count; i++) controls[core._tv_stacking(i)].element.style.zIndex = i + 1;
  const inOrder = [...controls].sort((a, b) => {
    const ka = a.tabIndex >= 0 ? a.tabIndex : Infinity;
    const kb = b.tabIndex >= 0 ? b.tabIndex : Infinity;
    return ka - kb || a.id - b.id;
  });
  const descriptions = document.getElementById('descriptions');
  for (const control of inOrder) {
    formElement.append(control.element);
    descriptions.append(control.description);
  }
  for (const control of controls) {
    core._tv_take_changed(control.id);
    show(control, EVERYTHING);
  }
  controls[0].shownOnce = true;  // from now on the picture's description is told as it changes
  pictureRatio = window.devicePixelRatio || 1;

  document.addEventListener('keydown', onKeyDown);
  window.addEventListener('resize', fit);
  watchPixelRatio();
  fit();

  document.getElementById('loading').hidden = true;
  formElement.removeAttribute('aria-busy');
  formElement.hidden = false;
  controls[inOrder[0].id].focusTarget.focus();
  document.documentElement.dataset.ready = 'true';
}

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(() => {});  // offline use is a bonus
}

start().catch((error) => {
  document.getElementById('loading').textContent = `Tarvelo could not start: ${error.message}`;
});
