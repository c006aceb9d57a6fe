// Scroll bars, as the desktop's: a click on an arrow is one small step and a click on the
// track one large step toward the click (both repeat while held), a dragged thumb changes the
// value once, on release; the arrow keys, Page Up and Page Down step, Home and End go to the
// ends; a notch of the mouse wheel over the bar is one small step and scrolls nothing else.
// Both steps are 1. Up, Page Up, Home, the left arrow and the wheel turned up or left go
// toward Min; the others toward Max.

import { act, isBlocked } from './acts.js';
import { Kind, Num, core, number } from './core.js';

const SMALL_STEP = 1;
const LARGE_STEP = 1;

// How long an arrow or the track must be held before it repeats, and how often.
const REPEAT_DELAY_MS = 500;
const REPEAT_INTERVAL_MS = 50;
const MIN_THUMB_PX = 20;
const TAP_SLOP_PX = 10; // how far a finger may move and still tap

// A wheel's notch as the browsers tell it: some 30 to 120 pixels (fewer CSS pixels on a dense
// or zoomed screen), 3 lines or a page; a movement of several notches at once is as many
// steps. A smaller movement (a touchpad's) adds up until it makes one.
const NOTCH = [100, 3, 1]; // pixels, lines, pages
const LEAST_NOTCH = [16, 1, 1];

export function isScrollBar(control) {
  return control.kind === Kind.hScroll || control.kind === Kind.vScroll;
}

export function buildScrollBar(control) {
  const element = document.createElement('div');
  element.className = 'scroll-bar';
  element.setAttribute('role', 'slider');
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
  Object.assign(control, { element, less, more, track, thumb, press: null, drag: null, wheel: 0 });
  control.focusTarget = element;
  setOrientation(control, control.kind === Kind.vScroll);

  element.addEventListener('keydown', (event) => scrollKey(control, event));
  element.addEventListener('pointerdown', (event) => scrollPress(control, event));
  element.addEventListener('pointermove', (event) => scrollMove(control, event));
  element.addEventListener('pointerup', (event) => scrollRelease(control, event));
  element.addEventListener('pointercancel', () => endPress(control));
  element.addEventListener('lostpointercapture', () => endPress(control));
  element.addEventListener('wheel', (event) => scrollWheel(control, event), { passive: false });
  return element;
}

// Which way the bar lies on the screen; a layout may lay a vertical bar across. Its keys,
// arrows and steps stay the same: Min is at the top or at the left.
export function setOrientation(control, vertical) {
  if (control.vertical === vertical) return;
  control.vertical = vertical;
  const { element, thumb } = control;
  element.classList.toggle('vertical', vertical);
  element.classList.toggle('horizontal', !vertical);
  element.setAttribute('aria-orientation', vertical ? 'vertical' : 'horizontal');
  for (const property of ['transform', 'width', 'height']) thumb.style[property] = '';
  control.thumbLength = control.thumbStart = undefined;
  if (control.shown) placeThumb(control, number(Num.value, control.id));
}

function scrollTo(control, value) {
  act(() => core.tv_scrolls(control.id, value));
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

// The wheel: a notch is one small step, several notches told at once as many steps; the page
// does not scroll under the bar. Ctrl with the wheel is the browser's zoom and stays its own.
function scrollWheel(control, event) {
  if (event.ctrlKey) return;
  event.preventDefault();
  if (isBlocked() || control.drag) return;
  const delta = Math.abs(event.deltaY) >= Math.abs(event.deltaX) ? event.deltaY : event.deltaX;
  if (delta === 0) return;
  const mode = Math.min(Math.max(event.deltaMode, 0), 2);
  let steps;
  if (Math.abs(delta) >= LEAST_NOTCH[mode]) {
    control.wheel = 0;
    steps = Math.sign(delta) * Math.max(1, Math.round(Math.abs(delta) / NOTCH[mode]));
  } else {
    if (Math.sign(control.wheel) !== Math.sign(delta)) control.wheel = 0;
    control.wheel += delta;
    if (Math.abs(control.wheel) < LEAST_NOTCH[mode]) return;
    steps = Math.sign(control.wheel);
    control.wheel = 0;
  }
  const min = number(Num.min, control.id);
  const max = number(Num.max, control.id);
  const value = number(Num.value, control.id);
  const next = Math.min(max, Math.max(min, value + steps * SMALL_STEP));
  if (next !== value) scrollTo(control, next);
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
  if (event.button !== 0 || isBlocked()) return;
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
    return !isBlocked();
  };
  const repeat = () => {
    if (!control.press) return;
    control.press.stepped = true;
    control.press.timer = once() ? setTimeout(repeat, REPEAT_INTERVAL_MS) : 0;
  };
  // A finger's press may be the start of a swipe that scrolls the page (the browser then
  // cancels it): it steps when the finger lifts, or once it has been held, and a swipe steps
  // nothing. The mouse steps at once, as on the desktop.
  if (event.pointerType === 'touch') {
    control.press = {
      pointerId: event.pointerId,
      timer: setTimeout(repeat, REPEAT_DELAY_MS),
      stepped: false,
      once,
      x: event.clientX,
      y: event.clientY,
    };
    return;
  }
  control.press = { pointerId: event.pointerId, timer: 0, stepped: true };
  if (!once()) return;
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
// A finger that moves off where it pressed is swiping, not tapping: its step is dropped.
function scrollMove(control, event) {
  const press = control.press;
  if (
    press &&
    !press.stepped &&
    event.pointerId === press.pointerId &&
    Math.hypot(event.clientX - press.x, event.clientY - press.y) > TAP_SLOP_PX
  ) {
    endPress(control);
  }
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
  // A tap: the one step that its press held back.
  const press = control.press;
  if (press && event.pointerId === press.pointerId && !press.stepped) {
    clearTimeout(press.timer);
    control.press = null;
    press.once();
  }
  endPress(control);
}

// Ends a press or a drag without a change: at the message box, a lost capture or a cancel.
export function endPress(control) {
  if (control.press) clearTimeout(control.press.timer);
  control.press = null;
  if (control.drag) {
    control.drag = null;
    control.element.classList.remove('dragging');
    placeThumb(control, number(Num.value, control.id));
  }
}

export function placeThumb(control, value) {
  control.shown = true;
  const min = number(Num.min, control.id);
  const max = number(Num.max, control.id);
  const fraction = max > min ? (value - min) / (max - min) : 0;
  // The thumb's length shows a large step against the range, never shorter than MIN_THUMB_PX;
  // worked out again when the range changes.
  if (control.lengthMin !== min || control.lengthMax !== max) {
    const share = LARGE_STEP / (max - min + LARGE_STEP);
    control.length = `max(${MIN_THUMB_PX}px, ${share * 100}%)`;
    control.lengthMin = min;
    control.lengthMax = max;
  }
  const { length } = control;
  // The thumb moves by a transform, which needs no layout of the form: the track is a size
  // container, so its length is 100cqw (or 100cqh), and the thumb's own length the same
  // share of it as its width's percentage; rounded to whole pixels, so that its edges stay
  // sharp as they were when a layout placed it.
  const unit = control.vertical ? 'cqh' : 'cqw';
  const along = `max(${MIN_THUMB_PX}px, ${(LARGE_STEP / (max - min + LARGE_STEP)) * 100}${unit})`;
  const offset = `round(nearest, calc((100${unit} - ${along}) * ${fraction}), 1px)`;
  const start = control.vertical ? `translateY(${offset})` : `translateX(${offset})`;
  // The thumb's style is written by this function alone, so what it last wrote is what the
  // style holds (reading a transform back from the style costs more than the write).
  const style = control.thumb.style;
  if (control.thumbLength !== length) {
    style[control.vertical ? 'height' : 'width'] = length;
    control.thumbLength = length;
  }
  if (control.thumbStart !== start) {
    style.transform = start;
    control.thumbStart = start;
  }
}
