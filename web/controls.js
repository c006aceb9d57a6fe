// One element for each control of the form core, and what the core holds shown in it: its
// place, type, caption, text, value, colours and accessible texts. The core tells exactly
// what changed (Changed), so what is written here is written without reading it back and
// without a copy of what was written: the elements hold what the core last told.

import { act } from './acts.js';
import {
  Changed,
  Kind,
  Num,
  Role,
  TWIPS_PER_PIXEL,
  Txt,
  core,
  number,
  text,
  typeText,
} from './core.js';
import {
  cssColour,
  hidden,
  removeAttributeIfPresent,
  setAttributeIfChanged,
  showCaption,
} from './dom.js';
import { fitText, showStart } from './fit_text.js';
import { buildPicture, showPicture } from './picture.js';
import { buildScrollBar, placeThumb } from './scrollbar.js';

export const controls = []; // per control id: { id, kind, name, element, ... }

function px(twips) {
  return `${twips / TWIPS_PER_PIXEL}px`;
}

// The keyboard a phone opens for an entry box. Every box takes a number with a sign and a
// point ("-0.25"), and any other text the user likes (the program reads it as it reads any).
// "decimal" asks for a number pad with the point; Android's keyboards show the minus sign on
// it too. iOS's decimal pad has no minus sign at all, so that a negative number could not be
// typed: there the boxes keep the letter keyboard ("text"), whose "123" key gives the digits,
// the minus sign and the point together. The box stays a text box ("number" would change what
// the user typed and keep no selection).
function numberKeyboard() {
  const apple =
    /\b(iPhone|iPad|iPod)\b/.test(navigator.userAgent) ||
    (/\bMacintosh\b/.test(navigator.userAgent) && navigator.maxTouchPoints > 1); // iPadOS
  return apple ? 'text' : 'decimal';
}

export function buildControl(id) {
  const control = {
    id,
    kind: number(Num.kind, id),
    role: number(Num.role, id),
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
      element.inputMode = numberKeyboard();
      // The user's text is set smaller where it would not fit, as the program's is.
      element.addEventListener('input', () =>
        act(() => {
          typeText(id, element.value);
          fitText(control, false);
        }),
      );
      // A text too long for the box at the smallest size shows its start, the sign first,
      // once the user leaves it.
      element.addEventListener('blur', () => control.tooLong && showStart(element));
      control.focusTarget = element;
      break;
    }
    case Kind.label: {
      element = document.createElement(control.role === Role.heading ? 'h1' : 'div');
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
      box.addEventListener('change', () => act(() => core.tv_checks(id, box.checked ? 1 : 0)));
      control.focusTarget = control.input = box;
      break;
    }
    case Kind.button: {
      element = document.createElement('button');
      element.type = 'button';
      element.className = 'button';
      control.caption = document.createElement('span');
      element.append(control.caption);
      element.addEventListener('click', () => act(() => core.tv_clicks(id)));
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

export function show(control, changed) {
  const { id, element, kind } = control;
  if (changed & Changed.place) {
    // The form's own places, which the layout at the form's own places uses (layout.css).
    const s = element.style;
    s.setProperty('--left', px(number(Num.left, id)));
    s.setProperty('--top', px(number(Num.top, id)));
    s.setProperty('--width', px(number(Num.width, id)));
    s.setProperty('--height', px(number(Num.height, id)));
  }
  // A text box's type is the fitting's (fit_text.js), which follows its size.
  if (changed & Changed.font && kind !== Kind.textBox) {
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
  let value; // a text box's text, where it was told
  if (changed & Changed.text && kind === Kind.textBox) {
    value = text(Txt.text, id);
    // The core tells a text that differs from what the box shows (typed or written), or one
    // that it selected, which may be the same.
    if (!(changed & Changed.selected) || element.value !== value) element.value = value;
    // A text the program selected (the 1 the scale field puts back) is replaced by what the
    // user types next.
    if (changed & Changed.selected) element.setSelectionRange(0, value.length);
  }
  if (changed & (Changed.place | Changed.font | Changed.text) && kind === Kind.textBox) {
    fitText(control, (changed & (Changed.place | Changed.font)) !== 0, value);
  }
  if (
    changed & (Changed.value | Changed.range) &&
    (kind === Kind.hScroll || kind === Kind.vScroll)
  ) {
    const position = number(Num.value, id);
    if (changed & Changed.range) {
      element.setAttribute('aria-valuemin', number(Num.min, id));
      element.setAttribute('aria-valuemax', number(Num.max, id));
    }
    if (changed & Changed.value) element.setAttribute('aria-valuenow', position);
    if (!control.drag) placeThumb(control, position);
  } else if (changed & Changed.value && kind === Kind.checkBox) {
    control.input.checked = number(Num.value, id) === 1;
  }
  if (changed & Changed.backColor) {
    const colour = number(Num.backColor, id);
    if (colour >= 0) {
      element.style.backgroundColor = cssColour(colour);
      element.style.color = cssColour(number(Num.textColour, id)); // the core's rule
    }
  }
  if (changed & (Changed.name | Changed.description | Changed.valueText | Changed.caption)) {
    showAccessible(control, changed);
  }
  if (changed & Changed.picture && kind === Kind.picture) showPicture(control, false);
}

// The accessible name and description: a control that shows its caption has that as its
// name; a label says its name, or else its description, or else its caption. A slider says
// what its position stands for ("-0.2513", "red 255"), not the bare position.
function showAccessible(control, changed) {
  const { id, kind } = control;
  if (kind === Kind.label) {
    control.spoken.textContent =
      text(Txt.accessibleName, id) || text(Txt.accessibleDescription, id) || text(Txt.caption, id);
    return;
  }
  const target = control.focusTarget;
  if (changed & Changed.valueText && (kind === Kind.hScroll || kind === Kind.vScroll)) {
    target.setAttribute('aria-valuetext', text(Txt.valueText, id));
  }
  if (changed & Changed.name) {
    const name = text(Txt.accessibleName, id);
    if (name) setAttributeIfChanged(target, 'aria-label', name);
    else removeAttributeIfPresent(target, 'aria-label');
  }
  if (!(changed & Changed.description)) return;
  const description = text(Txt.accessibleDescription, id);
  control.description.textContent = description;
  // The picture's is told after every redraw, also when it says the same as before.
  if (kind === Kind.picture && control.shownOnce) control.live.textContent = description;
  const describedBy = description !== '';
  if (target.hasAttribute('aria-describedby') !== describedBy) {
    if (describedBy) target.setAttribute('aria-describedby', control.description.id);
    else target.removeAttribute('aria-describedby');
  }
}

export function showChanges() {
  // The view is taken anew each time: showing the picture may grow the memory.
  for (let at = core.tv_take_changes() >> 2; core.HEAP32[at] >= 0; at += 2) {
    show(controls[core.HEAP32[at]], core.HEAP32[at + 1]);
  }
}
