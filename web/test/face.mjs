// What the browser tests share: the site served on a free port, Debian's chromium and
// firefox-esr started headless through puppeteer-core, and a page of Tarvelo with the acts
// of a user (typing, keys, clicks, drags) and what the user sees (texts, values, pixels).
//
// The built site is read from build-web/site (or TARVELO_SITE); TARVELO_BROWSERS picks the
// browsers ("chromium,firefox", the default).

import { after, before, describe } from 'node:test';
import { fileURLToPath } from 'node:url';
import { dirname, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

import { startServer } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const siteFolder = process.env.TARVELO_SITE ?? resolve(here, '../../build-web/site');
export const browserNames = (process.env.TARVELO_BROWSERS ?? 'chromium,firefox').split(',');

// `args` are more command-line arguments for Chromium, `prefs` more preferences for Firefox.
export function launch(name, { args = [], prefs = {} } = {}) {
  if (name === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.TARVELO_FIREFOX ?? '/usr/bin/firefox-esr',
      protocol: 'webDriverBiDi',
      headless: true,
      extraPrefsFirefox: prefs,
    });
  }
  return puppeteer.launch({
    executablePath: process.env.TARVELO_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // As root (CI) Chromium runs only without its sandbox.
    args: ['--no-sandbox', '--disable-gpu', ...args],
  });
}

// Defines the same tests once for each browser: define(context) is called inside a describe
// per browser, where context.open() gives a fresh page (its own browser context, so no cache
// or service worker is shared between tests). `options` are launch's, for both browsers.
export function inEachBrowser(title, define, options = {}) {
  for (const name of browserNames) {
    describe(`${title} (${name})`, () => {
      const context = { name };
      before(async () => {
        context.server = await startServer(siteFolder, 0);
        context.url = `http://127.0.0.1:${context.server.address().port}/`;
        context.browser = await launch(name, options);
      });
      after(async () => {
        await context.browser?.close();
        await new Promise((done) => (context.server ? context.server.close(done) : done()));
      });
      context.open = async (options = {}) => {
        const browserContext = await context.browser.createBrowserContext();
        const page = await browserContext.newPage();
        const face = new Face(page, browserContext, name);
        await face.load(options.url ?? context.url, options);
        return face;
      };
      define(context);
    });
  }
}

export function byName(name) {
  return `[data-name="${name}"]`;
}

export class Face {
  constructor(page, browserContext, browserName) {
    this.page = page;
    this.browserContext = browserContext;
    this.browserName = browserName;
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(error.message));
  }

  async load(
    url,
    {
      width = 1000,
      height = 700,
      deviceScaleFactor = 1,
      hasTouch = false,
      isMobile = false,
      isLandscape = false,
      beforeLoad,
    } = {},
  ) {
    await this.page.setViewport({
      width,
      height,
      deviceScaleFactor,
      hasTouch,
      isMobile,
      isLandscape,
    });
    if (beforeLoad) await beforeLoad(this.page);
    await this.page.goto(url);
    await this.page.waitForSelector('html[data-ready]', { timeout: 15000 });
  }

  async close() {
    await this.browserContext.close();
  }

  // ---- What the user sees ----

  text(name) {
    return this.page.$eval(byName(name), (box) => box.value);
  }

  async texts(...names) {
    const out = [];
    for (const name of names) out.push(await this.text(name));
    return out;
  }

  async coefficients() {
    return this.texts('ABC_TXT(0)', 'ABC_TXT(1)', 'ABC_TXT(2)', 'D_TXT');
  }

  async crossPoints() {
    return this.texts('ABG_TXT(0)', 'ABG_TXT(1)', 'ABG_TXT(2)');
  }

  async value(name) {
    return Number(await this.page.$eval(byName(name), (bar) => bar.getAttribute('aria-valuenow')));
  }

  checked(name) {
    return this.page.$eval(`${byName(name)} input`, (box) => box.checked);
  }

  // The name of the control that has the keyboard focus.
  focused() {
    return this.page.evaluate(
      () => document.activeElement?.closest('[data-name]')?.dataset.name ?? null,
    );
  }

  messageOpen() {
    return this.page.$eval('#message', (dialog) => dialog.open);
  }

  messageText() {
    return this.page.$eval('#message-text', (p) => p.textContent);
  }

  liveDescription() {
    return this.page.$eval('#picture-live', (live) => live.textContent);
  }

  // The picture's canvas: its size in canvas pixels and how many pixels have each colour,
  // as "r,g,b" keys.
  colours() {
    return this.page.$eval(`${byName('Picture1')} canvas`, (canvas) => {
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const counts = {};
      for (let i = 0; i < data.length; i += 4) {
        const key = `${data[i]},${data[i + 1]},${data[i + 2]}`;
        counts[key] = (counts[key] ?? 0) + 1;
      }
      return { width: canvas.width, height: canvas.height, counts };
    });
  }

  // The colours of a rectangle of canvas pixels, row after row, as "r,g,b".
  region(x, y, width, height) {
    return this.page.$eval(
      `${byName('Picture1')} canvas`,
      (canvas, x0, y0, w, h) => {
        const data = canvas.getContext('2d').getImageData(x0, y0, w, h).data;
        const out = [];
        for (let i = 0; i < data.length; i += 4)
          out.push(`${data[i]},${data[i + 1]},${data[i + 2]}`);
        return out;
      },
      x,
      y,
      width,
      height,
    );
  }

  // What the screen shows of a rectangle of the page, in CSS pixels at the top left of the
  // page: an image of device pixels (see readPng).
  async shot({ x, y, width, height }) {
    const png = await this.page.screenshot({ clip: { x, y, width, height }, type: 'png' });
    return readPng(Buffer.from(png));
  }

  box(selector) {
    return this.page.$eval(selector, (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
  }

  // ---- What the user does ----

  // Replaces the box's whole text by typing, key by key, as a user does.
  async type(name, text) {
    await this.page.click(byName(name), { count: 1 });
    await this.page.$eval(byName(name), (box) => box.select());
    if (text === '') await this.page.keyboard.press('Backspace');
    else await this.page.keyboard.type(text);
  }

  // Replaces the box's whole text in one edit, as a paste does.
  async paste(name, text) {
    await this.page.click(byName(name));
    await this.page.$eval(
      byName(name),
      (box, pasted) => {
        box.select();
        document.execCommand('insertText', false, pasted);
      },
      text,
    );
  }

  async alt(letter) {
    await this.page.keyboard.down('Alt');
    await this.page.keyboard.press(letter.toLowerCase());
    await this.page.keyboard.up('Alt');
  }

  async focus(name) {
    await this.page.$eval(byName(name), (element) => {
      const target = element.matches('label') ? element.querySelector('input') : element;
      target.focus();
    });
  }

  async key(name, key) {
    await this.focus(name);
    await this.page.keyboard.press(key);
  }

  // Clicks the middle of a part of a control, found by a selector inside it.
  async clickIn(name, part) {
    const b = await this.box(`${byName(name)} ${part}`);
    await this.page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
  }

  async arrow(name, which) {
    await this.clickIn(name, which === 'less' ? '.arrow.less' : '.arrow.more');
  }

  // A click on the track at a fraction of its length from its Min end.
  async clickTrack(name, fraction) {
    const b = await this.box(`${byName(name)} .track`);
    const vertical = b.height > b.width;
    await this.page.mouse.click(
      vertical ? b.x + b.width / 2 : b.x + b.width * fraction,
      vertical ? b.y + b.height * fraction : b.y + b.height / 2,
    );
  }

  // Drags the thumb to a fraction of the track; `during` runs with the button still held.
  async dragThumb(name, fraction, during) {
    const thumb = await this.box(`${byName(name)} .thumb`);
    const track = await this.box(`${byName(name)} .track`);
    const vertical = track.height > track.width;
    const from = { x: thumb.x + thumb.width / 2, y: thumb.y + thumb.height / 2 };
    const to = vertical
      ? { x: from.x, y: track.y + thumb.height / 2 + (track.height - thumb.height) * fraction }
      : { x: track.x + thumb.width / 2 + (track.width - thumb.width) * fraction, y: from.y };
    const mouse = this.page.mouse;
    await mouse.move(from.x, from.y);
    await mouse.down();
    for (let step = 1; step <= 5; step++) {
      await mouse.move(
        from.x + ((to.x - from.x) * step) / 5,
        from.y + ((to.y - from.y) * step) / 5,
      );
    }
    if (during) await during();
    await mouse.up();
  }

  async closeMessage() {
    await this.page.click('#message-ok');
    await this.page.waitForFunction(() => !document.getElementById('message').open);
  }
}

// A PNG image as the browsers write their screenshots (8 bits a channel, RGB or RGBA, not
// interlaced): its size and each pixel's [r, g, b].
export function readPng(bytes) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colourType, , , interlace] = body.subarray(8, 13);
      if (depth !== 8 || interlace !== 0 || (colourType !== 2 && colourType !== 6)) {
        throw new Error(
          `readPng: depth ${depth}, colour type ${colourType}, interlace ${interlace}`,
        );
      }
      channels = colourType === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = new Uint8Array(height * stride);
  for (let row = 0; row < height; row++) {
    const filter = raw[row * (stride + 1)];
    const line = raw.subarray(row * (stride + 1) + 1, (row + 1) * (stride + 1));
    const out = row * stride;
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? pixels[out + i - channels] : 0;
      const up = row > 0 ? pixels[out - stride + i] : 0;
      const upLeft = row > 0 && i >= channels ? pixels[out - stride + i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[out + i] = (line[i] + predicted) & 0xff;
    }
  }
  return {
    width,
    height,
    pixel(x, y) {
      const at = y * stride + x * channels;
      return [pixels[at], pixels[at + 1], pixels[at + 2]];
    },
  };
}

// The contrast ratio of two colours, [r, g, b] of 0 to 255, as the web's accessibility
// guidelines measure it: from 1 (the same) to 21 (black and white).
export function contrast(a, b) {
  const luminance = ([r, g, b]) => {
    const linear = (c) => {
      const s = c / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// The colours of the picture as the program draws them.
export const DARK_GREY = '64,64,64';
export const WHITE = '255,255,255';
export const YELLOW = '255,255,0';
