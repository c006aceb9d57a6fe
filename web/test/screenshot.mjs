// Makes the README's picture of the web page (docs/web-page.png): the built site in headless
// chromium, the cross-point sliders moved a few steps in three line colours so that they leave
// a trail of triangles, as the desktop screenshot does.
// Usage: node web/test/screenshot.mjs [FILE.png] [--size WIDTHxHEIGHT] [--ratio R] [--browser B]
//                                     [--phone] [--full]
//   default: docs/web-page.png, a window the size of the form (800x567), pixel ratio 1, chromium
//   --phone  a phone's window: touch only, the page scaled by the phone (docs/web-phone.png is
//            made with --size 390x844 --ratio 2 --phone, docs/web-phone-landscape.png with
//            --size 844x390 --ratio 2 --phone)
//   --full   the whole page, as far down as it scrolls

import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../serve.mjs';
import { Face, launch, siteFolder } from './face.mjs';

const here = dirname(fileURLToPath(import.meta.url));
let file = resolve(here, '../../docs/web-page.png');
let [width, height] = [800, 567];
let ratio = 1;
let browserName = 'chromium';
let phone = false;
let fullPage = false;
const args = process.argv.slice(2);
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--size') [width, height] = args[++i].split('x').map(Number);
  else if (args[i] === '--ratio') ratio = Number(args[++i]);
  else if (args[i] === '--browser') browserName = args[++i];
  else if (args[i] === '--phone') phone = true;
  else if (args[i] === '--full') fullPage = true;
  else file = resolve(args[i]);
}
if (!(width > 0 && height > 0 && ratio > 0)) {
  console.error(
    'usage: node screenshot.mjs [FILE.png] [--size WIDTHxHEIGHT] [--ratio R] [--browser B]',
  );
  process.exit(2);
}

const server = await startServer(siteFolder, 0);
const browser = await launch(browserName);
try {
  const browserContext = await browser.createBrowserContext();
  const face = new Face(await browserContext.newPage(), browserContext, browserName);
  await face.load(`http://127.0.0.1:${server.address().port}/`, {
    width,
    height,
    deviceScaleFactor: ratio,
    hasTouch: phone,
    isMobile: phone,
  });
  const steps = async (name, key, count) => {
    for (let i = 0; i < count; i++) await face.key(name, key);
  };
  await face.key('color_HSB(0)', 'Home'); // cyan
  await steps('ABG_HSB(0)', 'ArrowLeft', 10);
  await face.key('color_HSB(2)', 'Home'); // green
  await steps('ABG_HSB(1)', 'ArrowRight', 14);
  await face.key('color_HSB(0)', 'End'); // yellow
  await steps('ABG_HSB(2)', 'ArrowRight', 10);
  await face.focus('ABC_TXT(0)');
  if (face.errors.length) throw new Error(face.errors.join('\n'));
  // The page at its top, where the focus's box stands; the scroll settled.
  if (fullPage || phone) {
    await face.page.evaluate(async () => {
      window.scrollTo(0, 0);
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    });
  }
  await face.page.screenshot({ path: file, fullPage });
  console.log(
    `${file}: ${width}x${height}${phone ? ' phone' : ''} at pixel ratio ${ratio} in ${browserName}`,
  );
} finally {
  await browser.close();
  server.closeAllConnections();
  server.close();
}
