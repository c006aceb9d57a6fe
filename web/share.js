// Taking the plane along: the address's fragment names the plane shown (kept up to date as the
// user works, opened at the start), and the picture's menu (right click, a long press, Shift+F10
// or the Menu key on the focused picture) copies and saves the picture, copies the values and
// the link. The core (web/share_api.cpp, form/share.h) writes and reads the fragment and makes
// the texts, the SVG and the menu's items; this module hands them to the browser. Whatever the
// browser refuses is told in plain words, as text, in the notice (role=status).

import { core, heap } from './core.js';

const decoder = new TextDecoder();
const encoder = new TextEncoder();

// What tv_share_text hands out.
const Share = { fragment: 0, values: 1, svg: 2, pngName: 3, svgName: 4, svgForgotten: 5, menuName: 6 };
// The menu's actions, as the core numbers them.
const Action = { copyPicture: 0, savePng: 1, saveSvg: 2, copyValues: 3, copyLink: 4 };

const WRITE_AFTER_MS = 300;   // the address is written at most this often while the user works
const LONG_PRESS_MS = 550;    // a finger held this long on the picture opens its menu
const LONG_PRESS_SLOP = 10;   // CSS pixels a held finger may wander
const THANKS_MS = 5000;       // how long a notice that something worked stays

function handed(pointer) {
  const length = core.tv_share_length();
  return length ? decoder.decode(heap().subarray(pointer, pointer + length)) : '';
}

function shareText(what) {
  return handed(core.tv_share_text(what));
}

// ---- The notice ---------------------------------------------------------------------------

let noticeTimer = 0;

// Shows a short text in the notice, as text; `lasting`: it stays until closed or replaced.
export function tell(words, lasting = true) {
  const notice = document.getElementById('notice');
  const text = document.getElementById('notice-text');
  clearTimeout(noticeTimer);
  notice.classList.remove('empty');
  document.getElementById('notice-close').hidden = false;
  text.textContent = words;
  if (!lasting) noticeTimer = setTimeout(closeNotice, THANKS_MS);
}

function closeNotice() {
  const notice = document.getElementById('notice');
  const close = document.getElementById('notice-close');
  const hadFocus = notice.contains(document.activeElement);
  clearTimeout(noticeTimer);
  document.getElementById('notice-text').textContent = '';
  close.hidden = true;
  notice.classList.add('empty');
  if (hadFocus) picture?.focusTarget.focus();
}

// ---- The link -------------------------------------------------------------------------------

let written = '';         // the fragment the address holds, as this page last wrote or read it
let startFragment = '';   // the form's own start, which an address without a fragment stands for
let writeTimer = 0;

function clearedAddress() {
  return location.pathname + location.search;
}

// Opens the address's fragment on the form, before the page first shows it: restores what it
// holds and draws it once, and tells what was left out. Without a fragment the form stays as it
// started. A damaged fragment is replaced in the address by what was read of it (or taken away
// when nothing was), so that a reload opens what shows.
export function openLink() {
  startFragment = shareText(Share.fragment);
  const fragment = location.hash.slice(1);
  watchAddress();
  if (!fragment) return;
  const bytes = encoder.encode(fragment);
  const pointer = core.tv_link_input(bytes.length);  // first: it may grow the memory
  heap().set(bytes, pointer);
  const notice = handed(core.tv_open_link());
  written = fragment;
  if (!notice) return;
  const now = shareText(Share.fragment);
  if (now === startFragment) {
    history.replaceState(history.state, '', clearedAddress());
    written = '';
  } else {
    history.replaceState(history.state, '', `#${now}`);
    written = now;
  }
  tell(notice);
}

// After every act of the user: the address follows, a moment later (one history entry stays
// one: the address is replaced, never pushed).
export function linkChanged() {
  if (!writeTimer) writeTimer = setTimeout(writeLink, WRITE_AFTER_MS);
}

function writeLink() {
  clearTimeout(writeTimer);
  writeTimer = 0;
  const fragment = shareText(Share.fragment);
  if (fragment === written) return;
  // Untouched, the address stays as the user opened it.
  if (!written && fragment === startFragment) return;
  written = fragment;
  history.replaceState(history.state, '', `#${fragment}`);
}

function watchAddress() {
  // Written before the page goes (a reload, a bookmark, the browser's share menu).
  addEventListener('pagehide', writeLink);
  document.addEventListener('visibilitychange', () => document.hidden && writeLink());
  // A fragment the user typed into the address bar is another plane: opened afresh.
  addEventListener('hashchange', () => {
    if (location.hash.slice(1) !== written) location.reload();
  });
}

function link() {
  writeLink();
  const url = new URL(location.href);
  url.hash = shareText(Share.fragment);
  return url.href;
}

// ---- What the menu does ------------------------------------------------------------------------

let picture;  // the picture's control (controls.js)

function pngBlob() {
  return new Promise((resolve, reject) => {
    picture.canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no PNG'))), 'image/png');
  });
}

function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  a.hidden = true;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

const REFUSED = 'The browser did not let Tarvelo write to the clipboard';

// `what`: "the values", "the link"; `instead`: what the user can do without the clipboard.
function copyText(words, what, instead) {
  const refused = () => tell(`${REFUSED}, so ${what} ${verb(what)} not copied. ${instead}`);
  if (!navigator.clipboard?.writeText) return refused();
  navigator.clipboard.writeText(words).then(
    () => tell(`${what[0].toUpperCase()}${what.slice(1)} ${verb(what)} copied.`, false),
    refused,
  );
}

const verb = (what) => (what.endsWith('s') ? 'were' : 'was');

const run = {
  [Action.copyPicture]() {
    const instead = 'Save it as PNG from the same menu instead.';
    if (!navigator.clipboard?.write || typeof ClipboardItem !== 'function') {
      tell(`${REFUSED}, so the picture was not copied. ${instead}`);
      return;
    }
    // The item is made at once, while the user's act counts, with the PNG still to come.
    navigator.clipboard.write([new ClipboardItem({ 'image/png': pngBlob() })]).then(
      () => tell('The picture was copied.', false),
      () => tell(`${REFUSED}, so the picture was not copied. ${instead}`),
    );
  },
  [Action.savePng]() {
    const name = shareText(Share.pngName);
    pngBlob().then(
      (blob) => download(blob, name),
      () => tell('The browser could not make the PNG file, so nothing was saved. Try again, or copy the picture instead.'),
    );
  },
  [Action.saveSvg]() {
    const svg = shareText(Share.svg);
    const forgotten = core.tv_svg_forgotten() > 0;
    download(new Blob([svg], { type: 'image/svg+xml' }), shareText(Share.svgName));
    if (forgotten) tell(shareText(Share.svgForgotten));
  },
  [Action.copyValues]() {
    copyText(shareText(Share.values), 'the values', 'They stand in the boxes to select and copy.');
  },
  [Action.copyLink]() {
    copyText(link(), 'the link', 'It stands in the address bar to copy.');
  },
};

// ---- The menu -----------------------------------------------------------------------------------

let menu;
let items = [];
let menuOpen = false;
let keyOpened = -Infinity;  // the time a key asked for the menu: the contextmenu event that follows is its

function buildMenu() {
  menu = document.createElement('div');
  menu.id = 'picture-menu';
  menu.setAttribute('role', 'menu');
  menu.setAttribute('aria-label', shareText(Share.menuName));
  menu.hidden = true;
  for (let i = 0; i < core.tv_menu_count(); i++) {
    const action = core.tv_menu_number(i, 0);
    const item = document.createElement('div');
    item.className = 'menu-item';
    item.setAttribute('role', 'menuitem');
    item.tabIndex = -1;
    item.dataset.action = action;
    const label = document.createElement('span');
    label.textContent = handed(core.tv_menu_text(i, 0));
    item.append(label);
    const shortcut = handed(core.tv_menu_text(i, 1));
    if (shortcut) {
      const key = document.createElement('span');
      key.className = 'shortcut';
      key.setAttribute('aria-hidden', 'true');
      key.textContent = shortcut;
      item.append(key);
      item.setAttribute('aria-keyshortcuts', shortcut.replace('Ctrl', 'Control'));
    }
    item.addEventListener('click', () => choose(item));
    items.push(item);
    menu.append(item);
  }
  menu.addEventListener('contextmenu', (event) => event.preventDefault());
  document.body.append(menu);
}

// Opens the menu at a point of the window (CSS pixels); `finger`: a long press opened it. In
// the touch layout, or for a finger, its items are large enough for a finger.
function openMenu(x, y, finger = false) {
  if (!menu) buildMenu();
  if (menuOpen) return;
  menuOpen = true;
  menu.classList.toggle('touch', finger || document.getElementById('form').classList.contains('touch'));
  menu.hidden = false;
  const r = menu.getBoundingClientRect();
  const left = Math.max(0, Math.min(x, innerWidth - r.width));
  const top = Math.max(0, Math.min(y, innerHeight - r.height));
  menu.style.left = `${left}px`;
  menu.style.top = `${top}px`;
  items[0].focus();
  document.addEventListener('pointerdown', onOutside, true);
  // Its keys wherever the focus is while it is open.
  document.addEventListener('keydown', onMenuKey, true);
}

function closeMenu() {
  if (!menuOpen) return;
  menuOpen = false;
  menu.hidden = true;
  document.removeEventListener('pointerdown', onOutside, true);
  document.removeEventListener('keydown', onMenuKey, true);
  picture.focusTarget.focus({ preventScroll: true });
}

function choose(item) {
  closeMenu();
  run[Number(item.dataset.action)]();
}

function onOutside(event) {
  if (!menu.contains(event.target)) closeMenu();
}

function onMenuKey(event) {
  const at = items.indexOf(document.activeElement);
  const move = (to) => items[(to + items.length) % items.length].focus();
  switch (event.key) {
    case 'ArrowDown':
      move(at + 1);
      break;
    case 'ArrowUp':
      move(at < 0 ? items.length - 1 : at - 1);
      break;
    case 'Home':
      move(0);
      break;
    case 'End':
      move(items.length - 1);
      break;
    case 'Enter':
    case ' ':
      if (at >= 0) choose(items[at]);
      break;
    case 'Escape':
    case 'Tab':
      closeMenu();
      break;
    case 'F10':
    case 'ContextMenu':
      break;  // asks for the menu that is open
    default:
      return;
  }
  event.preventDefault();
  event.stopPropagation();
}

function openByKey() {
  keyOpened = performance.now();
  const r = picture.canvas.getBoundingClientRect();
  openMenu(r.left + 8, r.top + 8);
}

// The picture's own acts: the menu by mouse, finger and key, and Ctrl+C.
export function watchPicture(control, isBlocked) {
  picture = control;
  const canvas = control.canvas;
  canvas.setAttribute('aria-keyshortcuts', 'Shift+F10 Control+C');
  canvas.addEventListener('keydown', (event) => {
    if (isBlocked()) return;
    const plain = !event.altKey && !event.ctrlKey && !event.metaKey;
    if ((event.key === 'F10' && event.shiftKey && plain) || (event.key === 'ContextMenu' && plain)) {
      event.preventDefault();
      openByKey();
    } else if ((event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey &&
      event.key.toLowerCase() === 'c') {
      event.preventDefault();
      run[Action.copyPicture]();
    }
  });
  canvas.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    if (isBlocked()) return;
    // A key's own contextmenu event (Shift+F10, the Menu key) comes after its keydown.
    if (performance.now() - keyOpened < 1000) return;
    if (event.button !== 2 && event.clientX === 0 && event.clientY === 0) openByKey();
    else openMenu(event.clientX, event.clientY);
  });
  // A long press of a finger: the browsers that open no menu of their own for it get this one.
  // The finger's lifting then is no click (which would take the focus from the menu).
  let press = null;
  let fingerOpened = false;
  const cancel = () => {
    if (press) clearTimeout(press.timer);
    press = null;
  };
  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch' || isBlocked()) return;
    cancel();
    const { clientX: x, clientY: y } = event;
    press = {
      x, y, timer: setTimeout(() => {
        press = null;
        fingerOpened = true;
        openMenu(x, y, true);
      }, LONG_PRESS_MS),
    };
  });
  canvas.addEventListener('pointermove', (event) => {
    if (press && Math.hypot(event.clientX - press.x, event.clientY - press.y) > LONG_PRESS_SLOP) cancel();
  });
  for (const type of ['pointerup', 'pointercancel']) canvas.addEventListener(type, cancel);
  canvas.addEventListener('touchend', (event) => {
    if (fingerOpened) event.preventDefault();
    fingerOpened = false;
  });
  document.getElementById('notice-close').addEventListener('click', closeNotice);
}
