// Installable on every system: the manifest names the application by an id of its own and
// carries the icon as PNG files of 192 and 512 pixels and as a maskable one, each drawn from
// the project's SVG icon.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { dirname, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { inEachBrowser } from './face.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const projectIcon = resolve(here, '../../data/io.github.tarvelo.Tarvelo.svg');

// The pixels of a picture drawn by the browser at `size` x `size`, as RGBA bytes; the SVG is
// handed in as a data address, since the page's policy lets it load only its own files and
// images from them, so the test draws in a blank page of its own.
async function pixelsOf(page, source, size) {
  return page.evaluate(
    async (src, side) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = side;
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0, side, side);
      return Array.from(g.getImageData(0, 0, side, side).data);
    },
    source,
    size,
  );
}

const dataUrl = (type, bytes) => `data:${type};base64,${Buffer.from(bytes).toString('base64')}`;

// The size a PNG file says it has, from its header.
function pngSize(bytes) {
  assert.deepEqual([...bytes.subarray(1, 4)], [0x50, 0x4e, 0x47], 'a PNG file');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// How far two pictures of the same size differ: the mean difference of their channels, 0..255.
function meanDifference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.length; i++) sum += Math.abs(a[i] - b[i]);
  return sum / a.length;
}

inEachBrowser('installing', (context) => {
  test('the manifest has an id and PNG icons of 192 and 512 pixels and a maskable one', async () => {
    const html = await (await fetch(context.url)).text();
    const manifestUrl = new URL(/<link rel="manifest" href="([^"]+)">/.exec(html)[1], context.url);
    const manifest = await (await fetch(manifestUrl)).json();
    // The id names the application whatever its start address: the site's own address.
    assert.equal(new URL(manifest.id, manifestUrl).href, context.url);
    const png = manifest.icons.filter((icon) => icon.type === 'image/png');
    const sizes = (purpose) =>
      png.filter((icon) => icon.purpose.split(' ').includes(purpose)).map((icon) => icon.sizes);
    assert.ok(sizes('any').includes('192x192'), 'a 192 px icon');
    assert.ok(sizes('any').includes('512x512'), 'a 512 px icon');
    assert.ok(sizes('maskable').length > 0, 'a maskable icon');

    const svg = await readFile(projectIcon);
    const page = await context.browser.newPage();
    try {
      await page.goto('about:blank');
      for (const icon of png) {
        const bytes = Buffer.from(
          await (await fetch(new URL(icon.src, manifestUrl))).arrayBuffer(),
        );
        const [width, height] = pngSize(bytes);
        assert.equal(`${width}x${height}`, icon.sizes, icon.src);
        const drawn = await pixelsOf(page, dataUrl('image/png', bytes), width);
        if (icon.purpose === 'maskable') {
          // Full bleed: the corners are the icon's opaque dark grey; and the whole drawing lies
          // within the circle of 80 % that a mask leaves, outside it only that grey.
          const grey = [0x3f, 0x3f, 0x3f, 255];
          let outside = 0;
          let off = 0;
          for (let y = 0; y < height; y++) {
            for (let x = 0; x < width; x++) {
              const r = Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2);
              if (r < 0.4 * width) continue;
              outside++;
              const at = 4 * (y * width + x);
              if (grey.some((channel, k) => Math.abs(drawn[at + k] - channel) > 2)) off++;
            }
          }
          assert.ok(
            outside > 0 && off === 0,
            `${off} of ${outside} pixels outside the safe circle are not the backdrop`,
          );
          // Its middle is the icon itself, drawn smaller: the yellow of the triangle shows.
          let yellow = 0;
          for (let at = 0; at < drawn.length; at += 4) {
            if (drawn[at] > 240 && drawn[at + 1] > 240 && drawn[at + 2] < 40) yellow++;
          }
          assert.ok(yellow > width, 'the triangle in the middle');
        } else {
          // The project's icon as the browser draws it at the same size.
          const reference = await pixelsOf(page, dataUrl('image/svg+xml', svg), width);
          const difference = meanDifference(drawn, reference);
          assert.ok(
            difference < 2,
            `${icon.src} differs from the SVG by ${difference.toFixed(2)} on average`,
          );
        }
      }
    } finally {
      await page.close();
    }
  });

  // Apple's systems take the icon that the page links, fill what is transparent with black and
  // round the corners themselves: an opaque square, at least the 180 pixels they show.
  test('the page links an apple-touch-icon, opaque and square', async () => {
    const html = await (await fetch(context.url)).text();
    const link = /<link rel="apple-touch-icon" href="([^"]+)">/.exec(html);
    assert.ok(link, 'linked');
    const bytes = Buffer.from(await (await fetch(new URL(link[1], context.url))).arrayBuffer());
    const [width, height] = pngSize(bytes);
    assert.ok(width === height && width >= 180, `${width} x ${height}`);
    const page = await context.browser.newPage();
    try {
      await page.goto('about:blank');
      const drawn = await pixelsOf(page, dataUrl('image/png', bytes), width);
      for (const at of [0, width - 1, width * (height - 1), width * height - 1]) {
        assert.equal(drawn[4 * at + 3], 255, `corner pixel ${at} opaque`);
      }
    } finally {
      await page.close();
    }
  });
});
