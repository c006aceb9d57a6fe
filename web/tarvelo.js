// Tarvelo's web face: one element for each control of the form core (WebAssembly), shown as
// the core holds it, and the user's acts handed to the core. The core holds every text,
// value and pixel; this page keeps no copy of them and no state of the program.
//
// The modules: core.js the core's binding, acts.js the user's acts, controls.js the controls'
// elements and what they show, scrollbar.js the scroll bars, fit_text.js the type of the text
// boxes, picture.js the picture, layout.js the layouts, dom.js the writing to the document.
// This one starts the page and holds the access keys, the message box and the end.

import { act, watchActs } from './acts.js';
import { EVERYTHING, Txt, TWIPS_PER_PIXEL, core, loadCore, text } from './core.js';
import { cssColour } from './dom.js';
import { buildControl, controls, show, showChanges } from './controls.js';
import { arrange, watchLayout } from './layout.js';
import { endPress, isScrollBar } from './scrollbar.js';

let formElement;
let messageOpen = false;
let ended = false;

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
    if (isScrollBar(control)) endPress(control);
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

// ---- Start -----------------------------------------------------------------------------

async function start() {
  await loadCore();
  const count = core._tv_start(window.devicePixelRatio || 1);
  formElement = document.getElementById('form');
  document.title = text(Txt.formCaption);
  formElement.style.backgroundColor = cssColour(core._tv_form_back_color());
  watchActs({ isBlocked: () => messageOpen || ended, afterAct });

  for (let id = 0; id < count; id++) controls.push(buildControl(id));
  // Front to back as the core stacks them; in the document in reading order, so that Tab, a
  // screen reader and the eye go the same way.
  for (let i = 0; i < count; i++) controls[core._tv_stacking(i)].element.style.zIndex = i + 1;
  const size = [core._tv_outer(0) / TWIPS_PER_PIXEL, core._tv_outer(1) / TWIPS_PER_PIXEL];
  arrange(controls, formElement, document.getElementById('stage'), size);
  const descriptions = document.getElementById('descriptions');
  for (const control of controls) descriptions.append(control.description);
  for (const control of controls) {
    core._tv_take_changed(control.id);
    show(control, EVERYTHING);
  }
  const picture = controls[0];
  picture.shownOnce = true;  // from now on the picture's description is told as it changes

  document.addEventListener('keydown', onKeyDown);
  document.getElementById('loading').hidden = true;
  formElement.removeAttribute('aria-busy');
  formElement.hidden = false;
  watchLayout();
  const first = controls.filter((c) => c.tabIndex >= 0).sort((a, b) => a.tabIndex - b.tabIndex)[0];
  first.focusTarget.focus();
  document.documentElement.dataset.ready = 'true';
}

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(() => {});  // offline use is a bonus
}

start().catch((error) => {
  document.getElementById('loading').textContent = `Tarvelo could not start: ${error.message}`;
});
