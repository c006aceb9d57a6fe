// Tarvelo's web face: one element for each control of the form core (WebAssembly), shown as
// the core holds it, and the user's acts handed to the core. The core holds every text,
// value and pixel and tells exactly what changed; the page keeps no copy of them and no state
// of the program. What it keeps of its own writing (the type a box's text was fitted at, the
// picture's canvas size) is the page's layout, each named where it is kept as the one store
// of it.
//
// The page's other modules are those imported below and the ones they import, each saying at
// its top what it does. This one starts the page (for boot.js) and holds the access keys, the
// message box and the end.

import { act, watchActs } from './acts.js';
import { Txt, TWIPS_PER_PIXEL, core, text } from './core.js';
import { buildControl, controls, show, showChanges } from './controls.js';
import { cssColour } from './dom.js';
import { buildFocusFrame, keyUsed } from './focus.js';
import { fitWaiting, waitFitting } from './fit_text.js';
import { arrange, checkLayout, inTouchLayout, layOut, watchLayout } from './layout.js';
import { endPress, isScrollBar } from './scrollbar.js';
import { linkChanged, openLink, watchPicture } from './share.js';

let formElement;
let messageOpen = false;
let ended = false;

function afterAct() {
  showChanges();
  linkChanged();
  if (text(Txt.message)) showMessage();
  if (core.tv_unloaded()) end();
}

// Every key, before the control it goes to: the focus frame shows (focus.js), and Alt with a
// letter presses an access key.
function onKeyDown(event) {
  keyUsed();
  if (!event.altKey || event.ctrlKey || event.metaKey || messageOpen || ended) return;
  // The key's place, not its character: Alt changes the character on some keyboards.
  const match = /^Key([A-Z])$/.exec(event.code);
  if (!match) return;
  let taken = false;
  act(() => {
    taken = core.tv_presses_access_key(match[1].charCodeAt(0)) !== 0;
  });
  if (taken) event.preventDefault();
}

// ---- The message box -------------------------------------------------------------------

let messageReturnFocus = null; // where the focus was when the message opened

function showMessage() {
  const dialog = document.getElementById('message');
  const message = text(Txt.message);
  for (const control of controls) {
    if (isScrollBar(control)) endPress(control);
  }
  messageReturnFocus = document.activeElement;
  const textElement = document.getElementById('message-text');
  textElement.textContent = message;
  // The zero-product message is Japanese; say so, for the voice and the font.
  textElement.lang = /[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]/.test(message) ? 'ja' : 'en';
  messageOpen = true;
  formElement.setAttribute('aria-hidden', 'true');
  dialog.showModal();
  placeInView(dialog);
  document.getElementById('message-ok').focus();
}

// The browser centres the message in the whole window; on a page pinch-zoomed in, most of
// that lies out of view. There the message stands in the middle of the part that shows, no
// larger than it.
function placeInView(dialog) {
  const view = window.visualViewport;
  const s = dialog.style;
  s.left = s.top = s.right = s.bottom = s.margin = s.maxWidth = s.maxHeight = s.fontSize = '';
  if (!view || (view.scale <= 1 && view.offsetLeft === 0 && view.offsetTop === 0)) return;
  // Its type no larger on the screen than half as large again as without the zoom, so that the
  // whole message fits the part that shows.
  if (view.scale > 1.5) s.fontSize = `calc(10pt * ${1.5 / view.scale})`;
  s.maxWidth = `min(28em, ${0.9 * view.width}px)`;
  s.maxHeight = `${0.9 * view.height}px`;
  const r = dialog.getBoundingClientRect();
  s.margin = '0';
  s.right = s.bottom = 'auto';
  s.left = `${view.offsetLeft + Math.max(0, (view.width - r.width) / 2)}px`;
  s.top = `${view.offsetTop + Math.max(0, (view.height - r.height) / 2)}px`;
}

// OK, Escape, or any other close: the program hears it at once. The dialog's close event
// comes a task later, and what the user does in between (a key, a click) must reach it.
function watchMessage() {
  const dialog = document.getElementById('message');
  const closeNow = (event) => {
    event.preventDefault(); // closed here, not by the browser afterwards
    messageClosed();
  };
  dialog.querySelector('form').addEventListener('submit', closeNow);
  dialog.addEventListener('cancel', closeNow);
  dialog.addEventListener('close', messageClosed);
}

function messageClosed() {
  if (!messageOpen) return;
  messageOpen = false;
  const dialog = document.getElementById('message');
  if (dialog.open) dialog.close();
  formElement.removeAttribute('aria-hidden');
  const returnFocus = messageReturnFocus;
  messageReturnFocus = null;
  if (returnFocus && returnFocus.isConnected) returnFocus.focus();
  core.tv_message_closed();
  afterAct();
}

// As the desktop's window closes, so does a window of the program's own: an installed app's,
// or one a script opened. A browser's tab is the user's; there, and where the browser keeps
// the window open, the page says that the program has ended, takes the focus so that a screen
// reader says it too, and offers to start the program again.
function end() {
  ended = true;
  formElement.hidden = true;
  if (ownWindow()) window.close();
  const page = document.getElementById('ended');
  page.hidden = false;
  // Started again afresh, as on the desktop: the address without the plane it names.
  document
    .getElementById('ended-again')
    .addEventListener('click', () => location.replace(location.pathname + location.search), {
      once: true,
    });
  document.getElementById('ended-text').focus();
}

function ownWindow() {
  const app = ['standalone', 'minimal-ui', 'window-controls-overlay'].some(
    (mode) => matchMedia(`(display-mode: ${mode})`).matches,
  );
  return app || window.opener !== null;
}

// ---- Start -----------------------------------------------------------------------------

// Called by boot.js, which tells the user when it fails, with the core starting (core.js
// startCore), which gives the number of controls.
export async function start(coreStarted) {
  const count = await coreStarted;
  // The plane that the address names, before anything shows; none: the form's own start.
  openLink();
  formElement = document.getElementById('form');
  document.title = text(Txt.formCaption);
  formElement.style.backgroundColor = cssColour(core.tv_form_back_color());
  watchActs({ isBlocked: () => messageOpen || ended, afterAct });

  for (let id = 0; id < count; id++) controls.push(buildControl(id));
  // Front to back as the core stacks them; in the document in reading order, so that Tab, a
  // screen reader and the eye go the same way.
  for (let i = 0; i < count; i++) controls[core.tv_stacking(i)].element.style.zIndex = i + 1;
  const descriptions = document.getElementById('descriptions');
  for (const control of controls) descriptions.append(control.description);
  // Every text box is fitted at the end, all with one look at the page's layout.
  waitFitting();
  // Laid out while hidden, and without measuring the page, so that the page is laid out once
  // (when the focus is set, below) and the picture drawn once, at the size it shows.
  const size = [core.tv_outer(0) / TWIPS_PER_PIXEL, core.tv_outer(1) / TWIPS_PER_PIXEL];
  arrange(controls, formElement, document.getElementById('stage'), size);
  layOut(true);
  watchLayout();
  for (const control of controls) {
    show(control, core.tv_take_everything(control.id));
  }
  const picture = controls[0];
  picture.shownOnce = true; // from now on the picture's description is told as it changes

  watchPicture(picture, () => messageOpen || ended);
  buildFocusFrame(controls, formElement);
  watchMessage();
  document.addEventListener('keydown', onKeyDown, true);
  // At the form's own places the boxes are measured while the form is hidden still (their
  // style alone), in the touch layout once the form shows.
  const touch = inTouchLayout();
  if (!touch) fitWaiting();
  document.getElementById('loading').hidden = true;
  formElement.removeAttribute('aria-busy');
  formElement.hidden = false;
  if (touch) {
    layOut();
    fitWaiting();
  }
  const first = controls.filter((c) => c.tabIndex >= 0).sort((a, b) => a.tabIndex - b.tabIndex)[0];
  // The first control in the focus order stands at the top of either layout.
  first.focusTarget.focus({ preventScroll: true });
  checkLayout();
  document.documentElement.dataset.ready = 'true';
}
