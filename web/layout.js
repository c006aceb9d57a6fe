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
// tablet, a page zoomed in), where the screen's main pointer is a finger (a touch tablet of any
// size), or where the browser sets no type as small as the form's smallest. Every value stands
// in a group of its own: its name, its box, its slider and, beside the slider, its "Exp 1/t";
// the groups in the order the eye reads them, and so the keyboard's focus. The banner and the
// picture are kept in view while the groups scroll: above them on an upright window (the
// picture at most about half its height), at their left on a window on its side (the picture
// as tall as the window). Every control is large enough for a finger; the page scrolls up and
// down, never sideways.

import { Kind, Num, Txt, Type, number, text } from './core.js';
import { fitText, fitWaiting, waitFitting } from './fit_text.js';
import { showFocus } from './focus.js';
import { showPictureAt, showPictureSide } from './picture.js';
import { setOrientation } from './scrollbar.js';

// The touch layout's parts, by control name, in the order the eye reads them: what is kept in
// view (the banner and the picture), then three parts of groups, each group a value's controls
// (named by its slider): the equation, a, b, c and d, each box with the label that follows it
// in the equation ("x+"); the cross points; the scale, the line colour and the two buttons
// that act on the whole.
const KEPT = ['Title_LBL', 'Picture1'];
const TOUCH_PARTS = [
  [
    'equation',
    [
      ['ABC_TXT(0)', 'Label(0)', 'ABC_HSB(0)', 'ABC_CHK(0)'],
      ['ABC_TXT(1)', 'Label(1)', 'ABC_HSB(1)', 'ABC_CHK(1)'],
      ['ABC_TXT(2)', 'Label(2)', 'ABC_HSB(2)', 'ABC_CHK(2)'],
      ['D_TXT', 'LastLabel', 'D_HSB', 'D_CHK'],
      'ABCDtoABG_BTN',
    ],
  ],
  [
    'cross-points',
    [
      ['ABG_TXT(0)', 'ABG_HSB(0)', 'ABG_CHK(0)'],
      ['ABG_TXT(1)', 'ABG_HSB(1)', 'ABG_CHK(1)'],
      ['ABG_TXT(2)', 'ABG_HSB(2)', 'ABG_CHK(2)'],
      'ABGtoABCD_BTN',
    ],
  ],
  [
    'look',
    [
      ['MaxArea_TXT', 'Area_VSB'],
      ['color_HSB(0)'],
      ['color_HSB(1)'],
      ['color_HSB(2)'],
      'exit_BTN',
      'CLS_BTN',
    ],
  ],
];

// The touch layout's room, in CSS pixels, as the style sheet sets it (#form.touch).
const PAD = 8; // round the form and between the kept part and the groups
const GAP = 12; // between the picture's column and the groups' on a window on its side
const GROUPS_ROOM = 340; // the groups' column on a window on its side, at the least
const TWO_COLUMNS = 680; // the room in which the equation and the cross points stand side by side
const LEAST_PICTURE = 120;

let touch = false;
let form; // the form's element
let stage; // the element that holds it, the size the form takes in the page
let controls;
let picture; // the picture's control
let title; // the banner's control
let formWidth; // the form's own size in CSS pixels
let formHeight;
let probe; // a text set at 6 and at 60 pixels: what the browser makes of small type
let smallTypeBig = false;
let ownOrder; // the parts of the form's own places, in the keyboard's order
let touchLayoutOrder; // the touch layout's: the kept part and the groups' part
const coarse = matchMedia('(pointer: coarse)');

// How much larger the form is shown than its own size, in a window `room` times as large.
export function growth(room) {
  return Math.min(room, Math.max(1, 2 * room - 2));
}

function part(className) {
  const element = document.createElement('div');
  element.className = className;
  return element;
}

// A layout's order: its parts, and what each of its containers holds in order, put into them
// whenever the layout takes the form (placeControls).
function layoutOrder(parts) {
  return { parts, fills: [] };
}

function fill(order, container, elements) {
  order.fills.push([container, elements]);
}

// The form's own places: the controls in their reading order, the order of the keyboard's
// focus: the banner first, and each label that takes no focus after the control that it
// follows on its row ("x+" after the box of a); the picture begins a second part.
function desktopOrder() {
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
  const parts = [part('part'), part('part')];
  const at = order.indexOf(picture);
  const result = layoutOrder(parts);
  fill(
    result,
    parts[0],
    order.slice(0, at).map((c) => c.element),
  );
  fill(
    result,
    parts[1],
    order.slice(at).map((c) => c.element),
  );
  return result;
}

// The touch layout's parts: each group with its name, which the core gives its slider, shown
// above the group's controls and naming the group for a screen reader.
function touchOrder() {
  const byName = new Map(controls.map((control) => [control.name, control]));
  const element = (name) => byName.get(name).element;
  const kept = part('kept');
  const groups = part('groups');
  const result = layoutOrder([kept, groups]);
  fill(result, kept, KEPT.map(element));
  for (const [partName, members] of TOUCH_PARTS) {
    const section = part(`touch-part ${partName}`);
    const inSection = [];
    for (const member of members) {
      if (typeof member === 'string') {
        inSection.push(element(member));
        continue;
      }
      const group = part('group');
      const slider = member
        .map((name) => byName.get(name))
        .find((c) => c.kind === Kind.hScroll || c.kind === Kind.vScroll);
      const name = document.createElement('div');
      name.className = 'group-name';
      name.id = `${slider.element.id}-group`;
      name.textContent = text(Txt.groupName, slider.id);
      group.setAttribute('role', 'group');
      group.setAttribute('aria-labelledby', name.id);
      group.dataset.group = slider.name;
      fill(result, group, [name, ...member.map(element)]);
      inSection.push(group);
    }
    fill(result, section, inSection);
    groups.append(section);
  }
  return result;
}

// Puts the controls into the form in the layout's order; the focus stays where it was.
function placeControls() {
  const order = touch ? touchLayoutOrder : ownOrder;
  if (form.firstElementChild === order.parts[0]) return;
  const focused = document.activeElement;
  for (const p of [...ownOrder.parts, ...touchLayoutOrder.parts]) p.remove();
  for (const [container, elements] of order.fills) container.append(...elements);
  form.prepend(...order.parts);
  if (focused && focused !== document.activeElement && form.contains(focused))
    focused.focus({ preventScroll: true });
}

export function arrange(all, formElement, stageElement, size) {
  controls = all;
  form = formElement;
  stage = stageElement;
  [formWidth, formHeight] = size;
  picture = controls.find((control) => control.kind === Kind.picture);
  title = controls.find((control) => control.name === 'Title_LBL');
  ownOrder = desktopOrder();
  touchLayoutOrder = touchOrder();
  placeControls();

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

// The least step of CSS pixels that is a whole number of device pixels at this ratio (8 at
// 2.625, 4 at 1.25 and 1.75, 2 at 1.5): sizes and places on it are whole device pixels, and
// both browsers hold them exactly (a third or a fifth of a pixel they round). 0 where no step
// up to 64 pixels is.
function deviceStep(ratio) {
  for (let step = 1; step <= 64; step++) {
    if (Math.abs(step * ratio - Math.round(step * ratio)) < 1e-6) return step;
  }
  return 0;
}

// The picture in the touch layout: square, kept in view, at most about half an upright
// window's height or as tall as one on its side leaves room for, its size and its place whole
// device pixels, so that the screen shows exactly the canvas's pixels.
function layOutTouch(width, height) {
  const ratio = window.devicePixelRatio || 1;
  const step = deviceStep(ratio);
  const snapDown = (css) =>
    step ? Math.floor(css / step + 1e-9) * step : Math.floor(css * ratio) / ratio;
  const snapUp = (css) =>
    step ? Math.ceil(css / step - 1e-9) * step : Math.ceil(css * ratio - 1e-6) / ratio;
  const inner = width - 2 * PAD;
  const aside = width > height && inner - GROUPS_ROOM - GAP >= LEAST_PICTURE;
  const titleHeight = title.element.offsetHeight;
  const pictureElement = picture.element;
  let side;
  if (aside) {
    side = Math.min(height - 3 * PAD - titleHeight, (inner - GAP) / 2, inner - GAP - GROUPS_ROOM);
  } else {
    side = Math.min(inner, Math.floor(height / 2) - 3 * PAD - titleHeight);
  }
  side = snapDown(Math.max(LEAST_PICTURE, side));
  form.classList.toggle('aside', aside);
  form.style.setProperty('--kept-width', aside ? `${side}px` : '');
  const groupsWidth = aside ? inner - side - GAP : inner;
  touchLayoutOrder.parts[1].classList.toggle('two', groupsWidth >= TWO_COLUMNS);
  const s = pictureElement.style;
  s.width = s.height = `${side}px`;
  s.marginLeft = s.marginTop = '';
  // Its place: the kept part stands still at the top of the window, the page scrolls under it.
  const r = pictureElement.getBoundingClientRect();
  const top = r.top;
  const left = aside ? r.left : r.left + (inner - side) / 2;
  s.marginLeft = `${snapUp(left) - r.left}px`;
  s.marginTop = `${snapUp(top) - r.top}px`;
  showPictureSide(picture, Math.round(side * ratio), side);
  // What scrolls into view (by the focus, by a search) stands below the kept part.
  const kept = touchLayoutOrder.parts[0].getBoundingClientRect();
  document.documentElement.style.scrollPaddingTop = aside ? '' : `${kept.height + PAD}px`;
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
  const fits =
    width >= formWidth - 0.01 && height >= formHeight - 0.01 && !smallTypeBig && !coarse.matches;
  const changed = touch !== !fits;
  touch = !fits;
  form.classList.toggle('touch', touch);
  document.documentElement.classList.toggle('touch-layout', touch);
  placeControls();
  for (const control of controls) {
    if (control.kind === Kind.vScroll) setOrientation(control, !touch);
  }
  if (touch) {
    form.style.width = form.style.height = form.style.transform = '';
    stage.style.width = stage.style.height = stage.style.marginLeft = stage.style.marginTop = '';
    if (!form.hidden) layOutTouch(width, height);
  } else {
    form.classList.remove('aside');
    picture.element.style.width = picture.element.style.height = '';
    picture.element.style.marginLeft = picture.element.style.marginTop = '';
    document.documentElement.style.scrollPaddingTop = '';
    const scale = growth(Math.min(width / formWidth, height / formHeight));
    form.style.width = `${formWidth}px`;
    form.style.height = `${formHeight}px`;
    form.style.transform = scale !== 1 ? `scale(${scale})` : '';
    stage.style.width = `${formWidth * scale}px`;
    stage.style.height = `${formHeight * scale}px`;
    // Centred, on whole device pixels where a step of CSS pixels is (so is the picture, at
    // the form's own size, 16 and 8 pixels into it).
    const step = deviceStep(window.devicePixelRatio || 1) || 1;
    const centre = (room) => Math.max(0, Math.floor(room / 2 / step) * step);
    stage.style.marginLeft = `${centre(width - formWidth * scale)}px`;
    stage.style.marginTop = `${centre(height - formHeight * scale)}px`;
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

// Lays the form out again (the page lays it out first) whenever the window, its pixel
// density, the main pointer or the form's width change (a page scroll bar that comes or goes,
// a rotation).
export function watchLayout() {
  // A change of the window may come with another zoom, and so another least type size.
  window.addEventListener('resize', () => {
    smallTypeBig = smallTypeEnlarged();
    layOut();
  });
  coarse.addEventListener('change', () => layOut());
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
    const width = form.clientWidth;
    if (touch && width !== last) layOut();
    last = width;
  }).observe(form);
  // The focus frame goes with a control that the page scrolls, and stays on a kept one.
  window.addEventListener('scroll', () => touch && showFocus(), { passive: true });
}
