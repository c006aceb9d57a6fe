// Taking the plane along: the address names the plane (kept as the user works, opened in a
// fresh browser, kept by a reload), damaged links with their notice, and the picture's menu by
// mouse, finger and key: the PNG against the canvas's pixels, the SVG drawn back by the browser
// against the picture's lit pixels, the values and the link read back from the clipboard.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { DARK_GREY, byName, inEachBrowser, readPng } from './face.mjs';

const MENU = ['Copy Picture', 'Save Picture as PNG…', 'Save Picture as SVG…', 'Copy Values', 'Copy Link'];

// Everything a link carries, as the page shows it: every box's text, every slider's position,
// every check box, the banner's colour (the line colour).
function shown(face) {
  return face.page.evaluate(() => {
    const out = {};
    for (const element of document.querySelectorAll('#form [data-name]')) {
      const name = element.dataset.name;
      if (element.matches('input[type=text]')) out[name] = element.value;
      else if (element.hasAttribute('aria-valuenow')) out[name] = Number(element.getAttribute('aria-valuenow'));
      else if (element.matches('label')) out[name] = element.querySelector('input').checked;
    }
    out.banner = getComputedStyle(document.querySelector('[data-name="Title_LBL"]')).backgroundColor;
    return out;
  });
}

// The picture's description as a screen reader has it.
function pictureDescription(face) {
  return face.page.$eval(`${byName('Picture1')} canvas`, (canvas) =>
    document.getElementById(canvas.getAttribute('aria-describedby'))?.textContent ?? '');
}

function notice(face) {
  return face.page.$eval('#notice-text', (p) => p.textContent);
}

// The address's fragment once it has caught up with the last act.
async function settledHash(face, previous) {
  await face.page.waitForFunction((before) => location.hash.length > 1 && location.hash !== before,
    { timeout: 5000 }, previous ?? '');
  return face.page.evaluate(() => location.hash);
}

// Records what the page downloads (an <a download> with a blob address): name and bytes.
function watchDownloads(page) {
  return page.evaluateOnNewDocument(() => {
    window.downloads = [];
    const blobs = new Map();
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      const url = make.call(URL, blob);
      blobs.set(url, blob);
      return url;
    };
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      const blob = this.download && blobs.get(this.href);
      if (!blob) return click.call(this);
      const name = this.download;
      window.downloads.push(blob.arrayBuffer().then((bytes) => ({ name, type: blob.type, bytes: Array.from(new Uint8Array(bytes)) })));
      return undefined;  // the browser's own download is not part of the test
    };
  });
}

async function downloads(face) {
  await face.page.waitForFunction(() => window.downloads.length > 0, { timeout: 5000 });
  return face.page.evaluate(() => Promise.all(window.downloads.splice(0)));
}

// Clipboards the tests may read: Chromium by permission, Firefox by its testing preference.
async function allowClipboard(face, url) {
  if (face.browserName === 'chromium') {
    await face.browserContext.overridePermissions(new URL(url).origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  }
}

function readClipboardText(face) {
  return face.page.evaluate(() => navigator.clipboard.readText());
}

async function openMenuByMouse(face) {
  const b = await face.box(`${byName('Picture1')} canvas`);
  await face.page.mouse.click(b.x + 100, b.y + 60, { button: 'right' });
  await face.page.waitForSelector('#picture-menu:not([hidden])');
}

async function menuTexts(face) {
  return face.page.$$eval('#picture-menu [role=menuitem]', (items) =>
    items.map((item) => item.firstChild.textContent));
}

async function chooseByMouse(face, text) {
  const items = await face.page.$$('#picture-menu [role=menuitem]');
  const texts = await menuTexts(face);
  await items[texts.indexOf(text)].click();
}

// The plane of the round trip: typed, converted, moved by sliders, an "Exp 1/t", a colour and
// a scale.
async function setPlane(face) {
  await face.type('ABC_TXT(0)', '2');
  await face.type('ABC_TXT(1)', '-3');
  await face.type('ABC_TXT(2)', '4');
  await face.type('D_TXT', '-12');
  await face.alt('E');
  await face.page.click(`${byName('ABG_CHK(1)')} input`);
  await face.arrow('ABG_HSB(1)', 'more');
  await face.arrow('ABG_HSB(1)', 'more');
  await face.key('color_HSB(1)', 'Home');
  await face.arrow('Area_VSB', 'more');
  await face.type('MaxArea_TXT', '12.5');
  await face.arrow('ABC_HSB(2)', 'less');
  assert.equal(await face.messageOpen(), false);
}

inEachBrowser('taking the plane along', (context) => {
  test('a link opens the same plane, drawn once, in a fresh browser and after a reload', async () => {
    const face = await context.open();
    let fresh;
    try {
      const length = await face.page.evaluate(() => history.length);
      await setPlane(face);
      const hash = await settledHash(face);
      const before = await shown(face);
      assert.equal(await face.page.evaluate(() => history.length), length, 'no history entry a step');
      assert.ok(hash.length < 2000, `${hash.length} characters`);
      assert.match(hash, /^#v=1&a=/);
      assert.equal(before['ABC_TXT(0)'], '2');
      assert.equal(before['ABG_HSB(1)'], 102);
      assert.equal(before['ABG_CHK(1)'], true);
      assert.equal(before['MaxArea_TXT'], '12.5');

      fresh = await context.open({ url: `${context.url}${hash}` });
      assert.deepEqual(await shown(fresh), before);
      assert.equal(await notice(fresh), '');
      assert.match(await pictureDescription(fresh), /; 1 triangle since the last clear\.$/);
      const { counts } = await fresh.colours();
      assert.ok(counts['255,255,255'] > 100, 'the axes');
      assert.equal(await fresh.focused(), 'ABC_TXT(0)');

      await fresh.page.reload();
      await fresh.page.waitForSelector('html[data-ready]');
      assert.deepEqual(await shown(fresh), before);
      assert.match(await pictureDescription(fresh), /; 1 triangle since/);
      assert.equal(await fresh.page.evaluate(() => location.hash), hash);
      assert.deepEqual(fresh.errors, []);
    } finally {
      await face.close();
      await fresh?.close();
    }
  });

  test('without a link the page starts as ever, and the address stays bare until an act', async () => {
    const face = await context.open();
    try {
      const start = await shown(face);
      assert.equal(await face.page.evaluate(() => location.hash), '');
      assert.deepEqual(Object.keys((await face.colours()).counts), [DARK_GREY]);
      assert.equal(await notice(face), '');
      await face.page.keyboard.press('Tab');
      await new Promise((done) => setTimeout(done, 600));
      assert.equal(await face.page.evaluate(() => location.href), context.url);
      // A link of the start, opened, is the start drawn once.
      await face.arrow('ABC_HSB(0)', 'more');
      await face.arrow('ABC_HSB(0)', 'less');
      const hash = await settledHash(face);
      const opened = await context.open({ url: `${context.url}${hash}` });
      try {
        assert.deepEqual(await shown(opened), await shown(face));
        assert.equal((await shown(opened)).banner, start.banner);
      } finally {
        await opened.close();
      }
    } finally {
      await face.close();
    }
  });

  test('a damaged link opens what could be read and says what was left out', async () => {
    const cases = [
      { fragment: 'v=2&a=5', notice: /another version of Tarvelo.*starts as usual/, boxes: { 'ABC_TXT(0)': '1' }, drawn: false },
      { fragment: 'a=5', notice: /does not say which version/, boxes: { 'ABC_TXT(0)': '1' }, drawn: false },
      { fragment: `v=1&a=5&s=${'9'.repeat(2000)}`, notice: /too long/, boxes: { 'ABC_TXT(0)': '1' }, drawn: false },
      { fragment: 'v=1&a=5&as=500&b=%zz&zz=1&c=6&c=7', boxes: { 'ABC_TXT(0)': '5', 'ABC_TXT(1)': '1', 'ABC_TXT(2)': '1', 'ABC_HSB(0)': 100 },
        notice: /^Some of the link could not be read and was left out: Coefficient a slider \(out of range\); Coefficient b, of y \(a bad escape\); Coefficient c, of z \(given twice\); a part that Tarvelo does not know\. The rest is as the link says\.$/, drawn: true },
      { fragment: 'v=1&a=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E&be=%E6%95%B0', notice: /^$/,
        boxes: { 'ABC_TXT(0)': '<img src=x onerror=alert(1)>', 'ABG_TXT(1)': '数' }, drawn: true },
      { fragment: 'v=1&ax=2&col=red', notice: /could not be read: Coefficient a slider as reciprocal, Exp 1\/t \(neither 0 nor 1\); Line colour/, boxes: { 'ABC_CHK(0)': false }, drawn: false },
    ];
    const face = await context.open();
    try {
      for (const c of cases) {
        await face.page.goto('about:blank');
        await face.page.goto(`${context.url}#${c.fragment}`);
        await face.page.waitForSelector('html[data-ready]');
        const what = c.fragment.slice(0, 60);
        assert.match(await notice(face), c.notice, what);
        const now = await shown(face);
        for (const [name, value] of Object.entries(c.boxes)) assert.equal(now[name], value, `${what}: ${name}`);
        const colours = Object.keys((await face.colours()).counts);
        assert.equal(colours.length > 1, c.drawn, `${what}: drawn`);
        // Nothing of a link becomes markup; the notice is a status, told as it comes.
        assert.equal(await face.page.$$eval('img', (images) => images.length), 0);
        assert.equal(await face.page.$eval('#notice-text', (p) => p.children.length), 0);
        assert.equal(await face.page.$eval('#notice-text', (p) => p.getAttribute('role')), 'status');
        // What was left out is left out of the address too: a reload opens what shows, quietly.
        await face.page.reload();
        await face.page.waitForSelector('html[data-ready]');
        assert.equal(await notice(face), '', `${what}: after a reload`);
        assert.deepEqual(await shown(face), now, `${what}: after a reload`);
      }
      assert.deepEqual(face.errors, []);
    } finally {
      await face.close();
    }
  });

  test('the menu by mouse: its items, "Copy Values" and "Copy Link" on the clipboard', async () => {
    const face = await context.open();
    try {
      await allowClipboard(face, context.url);
      await setPlane(face);
      await face.page.click(byName('CLS_BTN'));
      await face.type('ABC_TXT(0)', '2');
      await face.type('ABC_TXT(1)', '3');
      await face.type('ABC_TXT(2)', '4');
      await face.type('D_TXT', '-12');
      await face.alt('E');
      await openMenuByMouse(face);
      assert.deepEqual(await menuTexts(face), MENU);
      await chooseByMouse(face, 'Copy Values');
      assert.equal(await face.page.$eval('#picture-menu', (menu) => menu.hidden), true);
      await face.page.waitForFunction(() => /copied/.test(document.getElementById('notice-text').textContent));
      assert.equal(await readClipboardText(face), '2x + 3y + 4z - 12 = 0\nalpha 6, beta 4, gamma 3');

      await openMenuByMouse(face);
      await chooseByMouse(face, 'Copy Link');
      await face.page.waitForFunction(() => /link was copied/.test(document.getElementById('notice-text').textContent));
      const copied = await readClipboardText(face);
      assert.equal(copied, await face.page.evaluate(() => location.href));
      assert.match(copied, /^http:\/\/127\.0\.0\.1:\d+\/#v=1&a=2&b=3&c=4&d=-12&al=6&be=4&ga=3&s=12\.5&/);
      // An outside click closes the menu.
      await openMenuByMouse(face);
      await face.page.mouse.click(5, 5);
      assert.equal(await face.page.$eval('#picture-menu', (menu) => menu.hidden), true);
      assert.deepEqual(face.errors, []);
    } finally {
      await face.close();
    }
  });

  test('the menu by keyboard: Shift+F10 and the Menu key, arrows, Escape, the focus back', async () => {
    const face = await context.open();
    try {
      await allowClipboard(face, context.url);
      await face.alt('E');
      await face.page.focus(`${byName('Picture1')} canvas`);
      await face.page.keyboard.down('Shift');
      await face.page.keyboard.press('F10');
      await face.page.keyboard.up('Shift');
      await face.page.waitForSelector('#picture-menu:not([hidden])');
      const focusedItem = () => face.page.evaluate(() => document.activeElement.getAttribute('role') === 'menuitem' &&
        document.activeElement.firstChild.textContent);
      assert.equal(await focusedItem(), 'Copy Picture');
      await face.page.keyboard.press('ArrowUp');
      assert.equal(await focusedItem(), 'Copy Link');
      await face.page.keyboard.press('ArrowDown');
      await face.page.keyboard.press('ArrowDown');
      assert.equal(await focusedItem(), 'Save Picture as PNG…');
      await face.page.keyboard.press('End');
      assert.equal(await focusedItem(), 'Copy Link');
      await face.page.keyboard.press('Escape');
      assert.equal(await face.page.$eval('#picture-menu', (menu) => menu.hidden), true);
      assert.equal(await face.focused(), 'Picture1');

      await face.page.keyboard.press('ContextMenu');
      await face.page.waitForSelector('#picture-menu:not([hidden])');
      await face.page.keyboard.press('ArrowUp');
      await face.page.keyboard.press('ArrowUp');
      assert.equal(await focusedItem(), 'Copy Values');
      await face.page.keyboard.press('Enter');
      assert.equal(await face.focused(), 'Picture1');
      await face.page.waitForFunction(() => /copied/.test(document.getElementById('notice-text').textContent));
      assert.equal(await readClipboardText(face), '1x + 1y + 1z + 1 = 0\nalpha -1, beta -1, gamma -1');
      // Tab closes it too, the focus back on the picture; the form's order is as before.
      await face.page.keyboard.press('ContextMenu');
      await face.page.waitForSelector('#picture-menu:not([hidden])');
      await face.page.keyboard.press('Tab');
      assert.equal(await face.page.$eval('#picture-menu', (menu) => menu.hidden), true);
      assert.equal(await face.focused(), 'Picture1');
      assert.deepEqual(face.errors, []);
    } finally {
      await face.close();
    }
  });

  test('the menu by a long press of a finger', async () => {
    const face = await context.open({ width: 390, height: 844, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    try {
      await face.page.$eval(`${byName('Picture1')} canvas`, (canvas) => canvas.scrollIntoView());
      const b = await face.box(`${byName('Picture1')} canvas`);
      const touch = face.page.touchscreen;
      await touch.touchStart(b.x + 50, b.y + 50);
      await new Promise((done) => setTimeout(done, 900));
      await touch.touchEnd();
      await face.page.waitForSelector('#picture-menu:not([hidden])');
      assert.deepEqual(await menuTexts(face), MENU);
      const item = await face.box('#picture-menu [role=menuitem]');
      assert.ok(item.height >= 44, `a finger's item: ${item.height}`);
      // A short tap opens nothing.
      await face.page.keyboard.press('Escape');
      assert.equal(await face.page.$eval('#picture-menu', (menu) => menu.hidden), true);
      await touch.tap(b.x + 50, b.y + 50);
      await new Promise((done) => setTimeout(done, 900));
      assert.equal(await face.page.$eval('#picture-menu', (menu) => menu.hidden), true);
      assert.deepEqual(face.errors, []);
    } finally {
      await face.close();
    }
  });

  test('the PNG is the picture\'s own pixels, at the screen\'s density', async () => {
    for (const deviceScaleFactor of [1, 2]) {
      const face = await context.open({ deviceScaleFactor, beforeLoad: watchDownloads });
      try {
        await face.alt('E');
        await face.key('color_HSB(0)', 'Home');
        await face.arrow('ABG_HSB(0)', 'more');
        await openMenuByMouse(face);
        await chooseByMouse(face, 'Save Picture as PNG…');
        const [file] = await downloads(face);
        assert.equal(file.name, 'tarvelo-plane.png');
        const png = readPng(Buffer.from(file.bytes));
        const { width, height } = await face.colours();
        assert.equal(png.width, width);
        assert.equal(png.height, height);
        assert.equal(width, Math.ceil(467 * deviceScaleFactor));
        const canvas = await face.region(0, 0, width, height);
        let differ = 0;
        for (let y = 0; y < height; y++) {
          for (let x = 0; x < width; x++) if (png.pixel(x, y).join(',') !== canvas[y * width + x]) differ++;
        }
        assert.equal(differ, 0, `at ${deviceScaleFactor}`);
      } finally {
        await face.close();
      }
    }
  });

  test('the SVG holds the lines drawn since the last clear, and draws the picture\'s lit pixels', async () => {
    const face = await context.open({ beforeLoad: watchDownloads });
    try {
      await face.alt('E');
      await face.key('color_HSB(0)', 'Home');
      for (let i = 0; i < 4; i++) await face.arrow('ABG_HSB(2)', 'more');
      await face.key('color_HSB(2)', 'Home');
      await face.arrow('ABG_HSB(0)', 'less');
      await openMenuByMouse(face);
      await chooseByMouse(face, 'Save Picture as SVG…');
      const [file] = await downloads(face);
      assert.equal(file.name, 'tarvelo-plane.svg');
      const svg = Buffer.from(file.bytes).toString('utf8');
      assert.match(svg, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg xmlns="http:\/\/www.w3.org\/2000\/svg" width="467" height="467"/);
      assert.match(svg, /shape-rendering="crispEdges"/);
      assert.doesNotMatch(svg, /not in this file/);
      // Its paths in drawing order: the yellow triangle first, then cyan ones, the axes drawn
      // again in white after them, the last triangle green.
      const colours = [...svg.matchAll(/<path stroke="(#[0-9a-f]{6})"/g)].map((m) => m[1]);
      assert.equal(colours[0], '#ffff00');
      assert.equal(colours.at(-1), '#00ff00');
      assert.equal(colours.at(-2), '#ffffff');
      const lines = [...svg.matchAll(/M(-?[\d.]+) (-?[\d.]+)L(-?[\d.]+) (-?[\d.]+)/g)];
      assert.ok(lines.length >= 12, `${lines.length} lines`);
      for (const m of lines) for (const v of m.slice(1)) assert.match(v, /\.5$/, 'at a pixel centre');

      // Drawn by the browser itself, at the picture's size, against the picture's pixels.
      const picture = await face.region(0, 0, 467, 467);
      const page = await face.browserContext.newPage();
      await page.goto('about:blank');
      const drawn = await page.evaluate(async (text) => {
        const image = new Image();
        image.src = `data:image/svg+xml;base64,${btoa(unescape(encodeURIComponent(text)))}`;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = 467;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const data = context.getImageData(0, 0, 467, 467).data;
        const out = [];
        for (let i = 0; i < data.length; i += 4) out.push(`${data[i]},${data[i + 1]},${data[i + 2]}`);
        return out;
      }, svg);
      await page.close();
      // Every lit pixel of either is lit in the other at most a pixel away (a renderer may light
      // a slanted line's pixel on the other side of a tie, or two in a column), the same
      // colours show, and nearly every lit pixel of the picture has its colour in the drawing.
      const isLit = (image, x, y) => x >= 0 && y >= 0 && x < 467 && y < 467 && image[y * 467 + x] !== DARK_GREY;
      const near = (image, x, y) => {
        for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) if (isLit(image, x + dx, y + dy)) return true;
        return false;
      };
      let lit = 0;
      let same = 0;
      const far = [];
      for (let y = 0; y < 467; y++) {
        for (let x = 0; x < 467; x++) {
          const i = y * 467 + x;
          if (isLit(picture, x, y)) {
            lit++;
            if (drawn[i] === picture[i]) same++;
            if (!near(drawn, x, y)) far.push(`picture ${x},${y}`);
          }
          if (isLit(drawn, x, y) && !near(picture, x, y)) far.push(`drawing ${x},${y}`);
        }
      }
      assert.ok(lit > 1000, `${lit} lit`);
      assert.deepEqual(far, []);
      assert.deepEqual(new Set(drawn), new Set(picture));
      assert.ok(same / lit > 0.9, `${same} of ${lit} the same`);
    } finally {
      await face.close();
    }
  });

  test('Ctrl+C copies the picture as PNG; a clipboard the browser refuses is told', async () => {
    const face = await context.open();
    try {
      await allowClipboard(face, context.url);
      await face.alt('E');
      await face.page.focus(`${byName('Picture1')} canvas`);
      await face.page.keyboard.down('Control');
      await face.page.keyboard.press('c');
      await face.page.keyboard.up('Control');
      await face.page.waitForFunction(() => /picture was copied|not copied/.test(document.getElementById('notice-text').textContent));
      assert.equal(await notice(face), 'The picture was copied.');
      const png = await face.page.evaluate(async () => {
        const [item] = await navigator.clipboard.read();
        const blob = await item.getType('image/png');
        return Array.from(new Uint8Array(await blob.arrayBuffer()));
      });
      const image = readPng(Buffer.from(png));
      assert.equal(image.width, 467);
      assert.deepEqual(image.pixel(0, 0), [64, 64, 64]);

      // Refused: said in plain words, the picture and the form as they were.
      await face.page.evaluate(() => {
        navigator.clipboard.writeText = () => Promise.reject(new DOMException('no', 'NotAllowedError'));
        navigator.clipboard.write = () => Promise.reject(new DOMException('no', 'NotAllowedError'));
      });
      await openMenuByMouse(face);
      await chooseByMouse(face, 'Copy Values');
      await face.page.waitForFunction(() => /not copied/.test(document.getElementById('notice-text').textContent));
      assert.equal(await notice(face), 'The browser did not let Tarvelo write to the clipboard, so the values were not copied. They stand in the boxes to select and copy.');
      await face.page.focus(`${byName('Picture1')} canvas`);
      await face.page.keyboard.down('Control');
      await face.page.keyboard.press('c');
      await face.page.keyboard.up('Control');
      await face.page.waitForFunction(() => /picture was not copied/.test(document.getElementById('notice-text').textContent));
      await face.page.click('#notice-close');
      assert.equal(await notice(face), '');
      assert.deepEqual(face.errors, []);
    } finally {
      await face.close();
    }
  });
}, { prefs: { 'dom.events.testing.asyncClipboard': true, 'dom.events.asyncClipboard.clipboardItem': true } });
