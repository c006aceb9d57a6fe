// The form's two layouts.
//
// At its own places: where the window holds the form at its own size, every control stands
// where the core puts it, the form centred in the window. A window up to half as large again
// as the form keeps it at its own size, so that the browser's zoom makes everything larger
// there as it does on any page (a laptop's screen, a zoomed page); from there the form grows
// with the window, keeping its proportions, until it fills a window of twice its size and
// more. The picture is drawn anew at the size it is shown, one canvas pixel a device pixel.
//
// The touch layout: where the window is too small for the form at its own size (a phone, a
// tablet, a page zoomed in), or the browser sets no type as small as the form's smallest, the
// same controls in the order of the keyboard's focus, the banner first: one column, or two
// side by side on a wide window, every control large enough for a finger, the picture as wide
// as its column. The page then scrolls up and down, never sideways.

import { Kind, Num, TWIPS_PER_PIXEL, Type, number } from './core.js';
import { fitText, fitWaiting, waitFitting } from './fit_text.js';
import { showFocus } from './focus.js';
import { showPictureAt } from './picture.js';
import { setOrientation } from './scrollbar.js';

let touch = false;
let form; // the form's element
let stage; // the element that holds it, the size the form takes in the page
let controls;
let picture; // the picture's control
let formWidth; // the form's own size in CSS pixels
let formHeight;
let probe; // a text set at 6 and at 60 pixels: what the browser makes of small type
let smallTypeBig = false;

// How much larger the form is shown than its own size, in a window `room` times as large.
export function growth(room) {
  return Math.min(room, Math.max(1, 2 * room - 2));
}

// Puts the controls into the form in their reading order, the order of the keyboard's focus:
// the banner first, and each label that takes no focus after the control that it follows on
// its row ("x+" after the box of a); the picture begins a second part, which the touch layout
// sets beside the first on a wide window.
export function arrange(all, formElement, stageElement, size) {
  controls = all;
  form = formElement;
  stage = stageElement;
  [formWidth, formHeight] = size;
  picture = controls.find((control) => control.kind === Kind.picture);
  const focusable = controls.filter((control) => control.tabIndex >= 0);
  focusable.sort((a, b) => a.tabIndex - b.tabIndex || a.id - b.id);
  const order = [];
  const after = new Map();
  for (const control of controls) {
    if (control.tabIndex >= 0) continue;
    const left = number(Num.left, control.id);
    const top = number(Num.top, control.id);
    const before = focusable.find(
      (c) =>
        number(Num.top, c.id) === top && number(Num.left, c.id) + number(Num.width, c.id) === left,
    );
    if (before) after.set(before, [...(after.get(before) ?? []), control]);
    else order.push(control); // the banner
  }
  for (const control of focusable) order.push(control, ...(after.get(control) ?? []));
  const parts = [document.createElement('div'), document.createElement('div')];
  for (const part of parts) part.className = 'part';
  let part = parts[0];
  for (const control of order) {
    if (control === picture) part = parts[1];
    part.append(control.element);
  }
  form.append(...parts);

  probe = document.createElement('div');
  probe.className = 'type-probe';
  probe.setAttribute('aria-hidden', 'true');
  for (const size of [6, 60]) {
    const span = document.createElement('span');
    span.style.fontSize = `${size}px`;
    span.textContent = 'xxxxxxxxxx';
    probe.append(span);
  }
  stage.append(probe);
}

// True where the browser sets small type larger than asked (a minimum font size): the
// form's own places would cut its captions.
function smallTypeEnlarged() {
  const [small, large] = probe.children;
  const shown = (60 * small.getBoundingClientRect().width) / large.getBoundingClientRect().width;
  return shown > (Type.smallest * 96) / 72; // the least a text box is set in, in CSS pixels
}

export function inTouchLayout() {
  return touch;
}

let laidOutWidth; // the window's width the layout was made for

// Lays the form out for the window as it is now. At the form's own places nothing of the form
// is measured: it may be hidden still. The touch layout measures the form as it shows.
// `assumed`: the page's first layout, made before the page has been laid out even once: the
// window's width is taken to be all of it (no page scroll bar) and small type as small as
// asked, until checkLayout has measured both, once the page's first layout is there anyway.
export function layOut(assumed = false) {
  const width = assumed
    ? window.innerWidth
    : document.documentElement.clientWidth || window.innerWidth;
  laidOutWidth = width;
  const height = window.innerHeight;
  const fits = width >= formWidth - 0.01 && height >= formHeight - 0.01 && !smallTypeBig;
  const changed = touch !== !fits;
  touch = !fits;
  form.classList.toggle('touch', touch);
  document.documentElement.classList.toggle('touch-layout', touch);
  for (const control of controls) {
    if (control.kind === Kind.vScroll) setOrientation(control, !touch);
  }
  if (touch) {
    form.style.width = form.style.height = form.style.transform = '';
    stage.style.width = stage.style.height = stage.style.marginLeft = stage.style.marginTop = '';
    const side = picture.element.clientWidth;
    const own = number(Num.width, picture.id) / TWIPS_PER_PIXEL;
    if (side > 0) showPictureAt(picture, side / own, side / own);
  } else {
    const scale = growth(Math.min(width / formWidth, height / formHeight));
    form.style.width = `${formWidth}px`;
    form.style.height = `${formHeight}px`;
    form.style.transform = scale !== 1 ? `scale(${scale})` : '';
    stage.style.width = `${formWidth * scale}px`;
    stage.style.height = `${formHeight * scale}px`;
    stage.style.marginLeft = `${Math.max(0, Math.floor((width - formWidth * scale) / 2))}px`;
    stage.style.marginTop = `${Math.max(0, Math.floor((height - formHeight * scale) / 2))}px`;
    showPictureAt(picture, scale, 1);
  }
  // A box's room follows the layout: its text is fitted again where it may have changed.
  if (changed || touch) {
    waitFitting();
    for (const control of controls) {
      if (control.kind === Kind.textBox) fitText(control, true);
    }
    fitWaiting();
  }
  showFocus(); // the frame goes with its control
}

// Measures what the first layout took for granted, once the page has been laid out (the focus
// set at start lays it out), and lays the form out again where it was otherwise.
export function checkLayout() {
  const big = smallTypeEnlarged();
  const width = document.documentElement.clientWidth || window.innerWidth;
  if (big === smallTypeBig && width === laidOutWidth) return;
  smallTypeBig = big;
  layOut();
}

// Lays the form out again (the page lays it out first) whenever the window, its pixel density or the room of the touch
// layout's columns change (a page scroll bar that comes or goes, a rotation).
export function watchLayout() {
  // A change of the window may come with another zoom, and so another least type size.
  window.addEventListener('resize', () => {
    smallTypeBig = smallTypeEnlarged();
    layOut();
  });
  const watchRatio = () => {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener(
      'change',
      () => {
        layOut();
        watchRatio();
      },
      { once: true },
    );
  };
  watchRatio();
  let last = 0;
  new ResizeObserver(() => {
    const side = picture.element.clientWidth;
    if (touch && side !== last) layOut();
    last = side;
  }).observe(picture.element);
}
