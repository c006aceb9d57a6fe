// The focus frame, as the desktop's: the control with the keyboard focus shows a frame over
// what shows of it, drawn above every control, since its own parts (a scroll bar's arrows and
// track) and a control in front of it would paint over an outline of its own. In the touch
// layout nothing stands in front: the frame goes round the whole control.

import { Kind, Num, TWIPS_PER_PIXEL, number } from './core.js';
import { setStyleIfChanged } from './dom.js';

let focusFrame;
let frameAbove; // the frame's place in the stacking at the form's own places: above every control
let form;
const controlOfTarget = new Map(); // a focus target: its control

function px(twips) {
  return `${twips / TWIPS_PER_PIXEL}px`;
}

export function buildFocusFrame(controls, formElement) {
  form = formElement;
  focusFrame = document.createElement('div');
  focusFrame.id = 'focus-frame';
  focusFrame.hidden = true;
  focusFrame.setAttribute('aria-hidden', 'true');
  frameAbove = controls.length + 1;
  focusFrame.style.zIndex = frameAbove;
  form.append(focusFrame);
  for (const control of controls) {
    if (control.focusTarget) controlOfTarget.set(control.focusTarget, control);
  }
  document.addEventListener('focusin', showFocus);
  document.addEventListener('focusout', () => (focusFrame.hidden = true));
}

// A control that took the focus from the mouse shows it once the keyboard is used: told of
// every key (tarvelo.js).
export function keyUsed() {
  if (focusFrame?.hidden) showFocus();
}

// The frame goes where the browser would show a focus ring: after the keyboard moves the
// focus, and in a text box however it is reached. Also after the layout changed.
export function showFocus() {
  if (!focusFrame) return;
  const target = document.activeElement;
  const control = controlOfTarget.get(target);
  if (!control || !target.matches(':focus-visible')) return;
  const { id } = control;
  const s = focusFrame.style;
  if (form.classList.contains('touch')) {
    // Over the kept part a kept control's frame; a frame of a control that the page scrolls
    // goes under the kept part with its control.
    setStyleIfChanged(s, 'zIndex', control.element.closest('.kept') ? '2' : '0');
    const r = control.element.getBoundingClientRect();
    const f = form.getBoundingClientRect();
    setStyleIfChanged(s, 'left', `${r.left - f.left - form.clientLeft}px`);
    setStyleIfChanged(s, 'top', `${r.top - f.top - form.clientTop}px`);
    setStyleIfChanged(s, 'width', `${r.width}px`);
    setStyleIfChanged(s, 'height', `${r.height}px`);
  } else {
    setStyleIfChanged(s, 'zIndex', `${frameAbove}`);
    setStyleIfChanged(s, 'left', px(number(Num.shownLeft, id)));
    setStyleIfChanged(s, 'top', px(number(Num.shownTop, id)));
    setStyleIfChanged(s, 'width', px(number(Num.shownWidth, id)));
    setStyleIfChanged(s, 'height', px(number(Num.shownHeight, id)));
  }
  focusFrame.classList.toggle('on-picture', control.kind === Kind.picture);
  focusFrame.hidden = false;
}
