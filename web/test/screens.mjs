// What the tests of the page's layouts share: windows of phones, tablets and screens as
// puppeteer emulates them, a zoom as the browser does one, and what a user measures on the
// page: the controls' targets, their order on the screen, the sizes of their texts, sideways
// scrolling, the canvas against the device pixels it covers.
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

import { byName, readPng } from './face.mjs';

// Windows in CSS pixels. A phone is touch only and scales its page itself.
export const PHONE_PORTRAIT = {
  width: 390,
  height: 844,
  deviceScaleFactor: 3,
  hasTouch: true,
  isMobile: true,
};
export const PHONE_LANDSCAPE = { ...PHONE_PORTRAIT, width: 844, height: 390, isLandscape: true };
export const TABLET = {
  width: 768,
  height: 1024,
  deviceScaleFactor: 2,
  hasTouch: true,
  isMobile: true,
};
export const DESKTOP = { width: 1000, height: 700, deviceScaleFactor: 1 };
export const BIG_SCREEN = { width: 1920, height: 1080, deviceScaleFactor: 1 };

// The browser's zoom of a window: as many device pixels, fewer and larger CSS pixels.
export function zoomed(window, percent) {
  const factor = percent / 100;
  return {
    ...window,
    width: Math.round(window.width / factor),
    height: Math.round(window.height / factor),
    deviceScaleFactor: (window.deviceScaleFactor ?? 1) * factor,
  };
}

// The smallest target a finger takes, in CSS pixels.
export const TOUCH_TARGET = 44;

// The controls in the keyboard's focus order, the banner first, with the labels of the
// equation after the box they follow; as the form core numbers them.
export const TITLE = 'Title_LBL';
export const FOCUS_ORDER = [
  'ABC_TXT(0)',
  'ABC_TXT(1)',
  'ABC_TXT(2)',
  'D_TXT',
  'ABCDtoABG_BTN',
  'ABG_HSB(0)',
  'ABG_TXT(0)',
  'ABG_HSB(1)',
  'ABG_TXT(1)',
  'ABG_HSB(2)',
  'ABG_TXT(2)',
  'ABGtoABCD_BTN',
  'Area_VSB',
  'MaxArea_TXT',
  'exit_BTN',
  'CLS_BTN',
  'Picture1',
  'color_HSB(0)',
  'color_HSB(1)',
  'color_HSB(2)',
  'ABG_CHK(1)',
  'ABG_CHK(2)',
  'ABC_CHK(0)',
  'ABC_CHK(1)',
  'ABC_CHK(2)',
  'ABG_CHK(0)',
  'D_CHK',
  'ABC_HSB(0)',
  'ABC_HSB(1)',
  'ABC_HSB(2)',
  'D_HSB',
];
// The touch layout's order, the eye's, the keyboard's and a screen reader's: the banner and
// the picture, which stay in view; then a group for each value: its box (with the label that
// follows it in the equation), its slider and its "Exp 1/t"; the equation's, the cross
// points', the scale's and the colours'.
export const GROUPS = [
  { name: 'a', controls: ['ABC_TXT(0)', 'Label(0)', 'ABC_HSB(0)', 'ABC_CHK(0)'] },
  { name: 'b', controls: ['ABC_TXT(1)', 'Label(1)', 'ABC_HSB(1)', 'ABC_CHK(1)'] },
  { name: 'c', controls: ['ABC_TXT(2)', 'Label(2)', 'ABC_HSB(2)', 'ABC_CHK(2)'] },
  { name: 'd', controls: ['D_TXT', 'LastLabel', 'D_HSB', 'D_CHK'] },
  { after: 'ABCDtoABG_BTN', name: 'alpha', controls: ['ABG_TXT(0)', 'ABG_HSB(0)', 'ABG_CHK(0)'] },
  { name: 'beta', controls: ['ABG_TXT(1)', 'ABG_HSB(1)', 'ABG_CHK(1)'] },
  { name: 'gamma', controls: ['ABG_TXT(2)', 'ABG_HSB(2)', 'ABG_CHK(2)'] },
  { after: 'ABGtoABCD_BTN', name: 'scale', controls: ['MaxArea_TXT', 'Area_VSB'] },
  { name: 'red', controls: ['color_HSB(0)'] },
  { name: 'green', controls: ['color_HSB(1)'] },
  { name: 'blue', controls: ['color_HSB(2)'] },
];
export const TOUCH_ORDER = ['Title_LBL', 'Picture1'];
for (const group of GROUPS)
  TOUCH_ORDER.push(...(group.after ? [group.after] : []), ...group.controls);
TOUCH_ORDER.push('exit_BTN', 'CLS_BTN');

export const SLIDERS = FOCUS_ORDER.filter((name) => /HSB|VSB/.test(name));
export const CHECK_BOXES = FOCUS_ORDER.filter((name) => name.includes('CHK'));
export const TEXT_BOXES = FOCUS_ORDER.filter((name) => name.includes('TXT'));
export const BUTTONS = FOCUS_ORDER.filter((name) => name.includes('BTN'));
export const LABELS = ['Label(0)', 'Label(1)', 'Label(2)', 'LastLabel'];

// Where each control is on the screen, its accessible name, what its text is set in (CSS
// pixels as the user sees them, the form's own scaling included) and, for a slider, where its
// arrows are.
export function measure(face) {
  return face.page.evaluate(() => {
    const out = {};
    const rect = (element) => {
      const r = element.getBoundingClientRect();
      return {
        left: r.left,
        top: r.top,
        right: r.right,
        bottom: r.bottom,
        width: r.width,
        height: r.height,
      };
    };
    for (const element of document.querySelectorAll('#form [data-name]')) {
      const r = rect(element);
      const scale = element.offsetWidth ? r.width / element.offsetWidth : 1;
      const focusTarget = element.matches('label') ? element.querySelector('input') : element;
      const textElement = element.querySelector('span:not(.sr)') ?? element;
      out[element.dataset.name] = {
        ...r,
        fontSize:
          parseFloat(
            getComputedStyle(element.matches('label, button') ? textElement : element).fontSize,
          ) * scale,
        name: focusTarget.getAttribute('aria-label') ?? element.textContent,
        keys: element.getAttribute('aria-keyshortcuts'),
        arrows: [...element.querySelectorAll('.arrow')].map(rect),
        overflows:
          element.scrollWidth > element.clientWidth + 1 ||
          element.scrollHeight > element.clientHeight + 1,
      };
    }
    return out;
  });
}

// The page's width against the window's: more is sideways scrolling.
export function pageWidth(face) {
  return face.page.evaluate(() => ({
    scrollWidth: document.documentElement.scrollWidth,
    innerWidth,
    scale: window.visualViewport?.scale ?? 1,
  }));
}

// The canvas: its pixels, the CSS pixels it covers and the device pixels a CSS pixel has.
export function canvasFit(face) {
  return face.page.$eval(`${byName('Picture1')} canvas`, (canvas) => {
    const r = canvas.getBoundingClientRect();
    const frame = canvas.parentElement.getBoundingClientRect();
    return {
      width: canvas.width,
      height: canvas.height,
      cssWidth: r.width,
      cssHeight: r.height,
      shownWidth: Math.min(r.width, frame.width),
      shownHeight: Math.min(r.height, frame.height),
      ratio: devicePixelRatio,
    };
  });
}

// A digest of the canvas's pixels and how many are not the background: the trail as it is.
export function trail(face) {
  return face.page.$eval(`${byName('Picture1')} canvas`, (c) => {
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let hash = 2166136261;
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) {
      const rgb = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
      if (rgb !== 0x404040) lit++;
      hash = Math.imul(hash ^ rgb, 16777619) >>> 0;
    }
    return { width: c.width, lit, hash };
  });
}

// Waits until the page has laid itself out for a window just set: the canvas holds the
// device pixels it covers again.
export async function settled(face) {
  await face.page.waitForFunction(
    () => {
      const canvas = document.querySelector('[data-name="Picture1"] canvas');
      const r = canvas.getBoundingClientRect();
      return Math.abs(canvas.width - r.width * devicePixelRatio) <= 1.5 && r.width > 0;
    },
    { timeout: 5000 },
  );
}

// A tap in the middle of a rectangle, or at an offset from its bottom edge.
export async function tap(face, rect, below = null) {
  const x = rect.left + rect.width / 2;
  const y = below === null ? rect.top + rect.height / 2 : rect.bottom + below;
  await face.page.touchscreen.tap(x, y);
}

// Scrolls the page so that a control is in view, as a user's finger would first.
export async function inView(face, name) {
  const scrolledTo = await face.page.$eval(byName(name), (element) => {
    element.scrollIntoView({ block: 'center' });
    return window.scrollY;
  });
  return { ...(await measure(face))[name], scrolledTo };
}

// Runs axe-core in the page with the rules of WCAG 2.2 levels A and AA; `targetSize` turns on
// the rule of the least target size (24 x 24, or room around it), off by default in axe.
const axeSource = await readFile(
  createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
  'utf8',
);

export function wcagViolations(face, { targetSize }) {
  return face.page.evaluate(
    async (source, withTargetSize) => {
      if (!window.axe) (0, eval)(source);
      const run = await window.axe.run(document, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
        rules: { 'target-size': { enabled: withTargetSize } },
        resultTypes: ['violations'],
      });
      return run.violations.map((v) => ({
        id: v.id,
        nodes: v.nodes.map((n) => `${n.target.join(' ')}: ${n.failureSummary}`),
      }));
    },
    axeSource,
    targetSize,
  );
}

// What the screen shows of the picture against the canvas's own pixels: a screenshot of the
// canvas's place on the screen, device pixel by device pixel, with the page at its top. Gives
// how many pixels differ, how many are lit (not the picture's grey) on the screen and in the
// canvas, and the first that differ.
export async function pictureOnScreen(face) {
  await face.page.evaluate(() => window.scrollTo(0, 0));
  const place = await face.page.$eval(`${byName('Picture1')} canvas`, (canvas) => {
    const r = canvas.getBoundingClientRect();
    return {
      x: r.left,
      y: r.top,
      width: r.width,
      height: r.height,
      ratio: devicePixelRatio,
      canvasWidth: canvas.width,
      canvasHeight: canvas.height,
    };
  });
  const dataUrl = await face.page.$eval(`${byName('Picture1')} canvas`, (c) =>
    c.toDataURL('image/png'),
  );
  const canvas = readPng(Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64'));
  // A CSS pixel more each way than the canvas, which the browsers' rounding of a clip may
  // otherwise cut short; compared from the canvas's top left.
  const png = await face.page.screenshot({
    clip: { x: place.x, y: place.y, width: place.width + 1, height: place.height + 1 },
    type: 'png',
    captureBeyondViewport: false,
  });
  const image = readPng(Buffer.from(png));
  const out = {
    ...place,
    shotWidth: image.width,
    shotHeight: image.height,
    differ: 0,
    litScreen: 0,
    litCanvas: 0,
    first: [],
  };
  const w = Math.min(image.width, place.canvasWidth);
  const h = Math.min(image.height, place.canvasHeight);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const [r, g, b] = image.pixel(x, y);
      const [cr, cg, cb] = canvas.pixel(x, y);
      if (r !== 64 || g !== 64 || b !== 64) out.litScreen++;
      if (cr !== 64 || cg !== 64 || cb !== 64) out.litCanvas++;
      if (r !== cr || g !== cg || b !== cb) {
        out.differ++;
        if (out.first.length < 5) out.first.push({ x, y, screen: [r, g, b], canvas: [cr, cg, cb] });
      }
    }
  }
  return out;
}
