// A page that cannot start says so in plain words, with what to do, within a few seconds: a
// file that fails to load or never arrives, a damaged one, WebAssembly turned off. And a page
// whose core is only slow says that it is still waiting, then starts.
//
// The faults come from a server between the browser and the site, which answers a chosen file
// with a failure, damaged contents or nothing at all; every other request goes to the site.
import assert from 'node:assert/strict';
import { createServer, request as httpRequest } from 'node:http';
import { after, before, describe, test } from 'node:test';

import { startServer } from '../serve.mjs';
import { browserNames, launch, siteFolder } from './face.mjs';

// The page's texts.
const TEXTS = {
  starting: 'Tarvelo is starting.',
  slow:
    'Tarvelo is still starting: some of its files have not arrived yet. If nothing happens, ' +
    'check the network connection and reload the page.',
  missing:
    'Tarvelo could not start: some of its files did not load. Check the network connection ' +
    'and reload the page.',
  damaged:
    'Tarvelo could not start: some of its files are damaged or do not belong together. Reload ' +
    'the page; if that does not help, try again later or open the page in another browser.',
  noWebAssembly:
    'Tarvelo could not start: it needs WebAssembly, which this browser has turned off. Turn ' +
    'WebAssembly on (some browsers turn it off in a stricter security mode), or open the page ' +
    'in another browser.',
  stalled:
    'Tarvelo has not started. Reload the page; if that does not help, open it in another browser.',
};

// The files, by their names without the digest (name.digest.ext).
const file = (stem, extension) => new RegExp(`/${stem}(\\.[0-9a-f]{16})?\\.${extension}$`);
const FILES = {
  'the page script': file('tarvelo', 'js'),
  'the core loader': file('load-core', 'js'),
  'the core': file('tarvelo-core', 'wasm'),
  'the style sheet': file('tarvelo', 'css'),
  'the start-up script': file('boot', 'js'),
};

// What the page shows in words when nothing goes wrong never includes any of these.
const NOT_PLAIN =
  /Aborted|ASSERTIONS|undefined|CompileError|LinkError|WebAssembly is not defined|TypeError|SyntaxError|Failed to fetch/;

async function stop(server) {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
}

// fault: { path, answer } where answer is 'missing' (404), 'hang' (never answered), 'late'
// (answered after LATE_MS) or { type, body } (damaged contents).
const LATE_MS = 7000;

async function startFaultyServer(siteHost) {
  const state = { fault: null };
  const server = createServer((request, response) => {
    const fault = state.fault;
    const forward = () => {
      const upstream = httpRequest(
        {
          host: '127.0.0.1',
          port: siteHost.port,
          method: request.method,
          path: request.url,
          headers: request.headers,
        },
        (answer) => {
          response.writeHead(answer.statusCode, answer.headers);
          answer.pipe(response);
        },
      );
      upstream.on('error', () => response.destroy());
      request.pipe(upstream);
    };
    if (!fault || !fault.path.test(new URL(request.url, 'http://x').pathname)) return forward();
    if (fault.answer === 'missing')
      return response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
    if (fault.answer === 'hang') return; // until the test ends
    if (fault.answer === 'late') return void setTimeout(forward, LATE_MS);
    response
      .writeHead(200, { 'Content-Type': fault.answer.type, 'Cache-Control': 'no-cache' })
      .end(fault.answer.body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, state, url: `http://127.0.0.1:${server.address().port}/` };
}

const damagedScript = { type: 'text/javascript', body: 'export function start( {\n' };
const damagedCore = {
  type: 'application/wasm',
  body: Buffer.from('\0asm\x01\0\0\0 this is not WebAssembly'),
};
// A sound module that asks for a function its loader does not give, as the core of another
// build does.
const coreOfAnotherBuild = {
  type: 'application/wasm',
  body: Buffer.from([
    0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 2, 8, 1, 1, 0x61, 2, 0x7a, 0x7a, 0, 0,
  ]),
};
const styleOfNoPage = { type: 'text/css', body: 'body { color: red; }\n' };

// [the file, its fault, the text the page ends with]
const CASES = [
  ['the page script', 'missing', 'missing'],
  ['the page script', damagedScript, 'damaged'],
  ['the page script', 'hang', 'slow'],
  ['the core loader', 'missing', 'missing'],
  ['the core', 'missing', 'missing'],
  ['the core', damagedCore, 'damaged'],
  ['the core', coreOfAnotherBuild, 'damaged'],
  ['the core', 'hang', 'slow'],
  ['the style sheet', 'missing', 'missing'],
  ['the style sheet', styleOfNoPage, 'damaged'],
  ['the style sheet', 'hang', 'slow'],
];

const describeFault = (answer) =>
  typeof answer === 'string'
    ? answer
    : answer === coreOfAnotherBuild
      ? 'of another build'
      : `damaged (${answer.type})`;

// The words the page shows in its place of the form, once the browser shows them: a picture
// of the page can be taken (while the page's style sheet is on its way, a browser may show
// nothing at all, and a picture waits for it).
async function shown(page) {
  const picture = page.screenshot({ encoding: 'base64' });
  const painted = await Promise.race([
    picture.then(() => true),
    new Promise((done) => setTimeout(done, 3000, false)),
  ]);
  picture.catch(() => {});
  assert.ok(painted, 'the browser shows the page');
  return page.$eval('#stage', (stage) => stage.innerText.trim());
}

for (const name of browserNames) {
  describe(`start-up failures (${name})`, () => {
    let browser;
    let site;
    let front;
    before(async () => {
      site = await startServer(siteFolder, 0);
      front = await startFaultyServer(site.address());
      browser = await launch(name);
    });
    after(async () => {
      await browser?.close();
      await stop(front.server);
      await stop(site);
    });

    // Opens the page in a fresh context (no cache, no service worker) with the fault in place
    // and gives the page once it shows `text`, which must be within ten seconds.
    async function openFaulty(fault, text) {
      front.state.fault = fault;
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(front.url, { waitUntil: 'domcontentloaded' }).catch(() => {});
      try {
        await page.waitForFunction(
          (words) => document.getElementById('stage').innerText.includes(words),
          { polling: 100, timeout: 10000 },
          text,
        );
      } catch (error) {
        const said = await shown(page).catch(() => '(nothing)');
        await context.close();
        throw new Error(`${error.message}; the page said: ${said}`, { cause: error });
      }
      return { context, page, errors };
    }

    for (const [which, answer, outcome] of CASES) {
      test(`${which} ${describeFault(answer)}: the page says "${outcome}"`, async () => {
        const { context, page } = await openFaulty({ path: FILES[which], answer }, TEXTS[outcome]);
        try {
          const text = await shown(page);
          assert.equal(text, TEXTS[outcome]);
          assert.doesNotMatch(text, NOT_PLAIN);
          assert.equal(await page.$('html[data-ready]'), null);
        } finally {
          await context.close();
        }
      });
    }

    test('a core that is only slow: the page says it is waiting, then starts', async () => {
      const { context, page, errors } = await openFaulty(
        { path: FILES['the core'], answer: 'late' },
        TEXTS.slow,
      );
      try {
        await page.waitForSelector('html[data-ready]', { timeout: 15000 });
        assert.equal(await page.$eval('#loading', (p) => p.hidden), true);
        assert.equal(await page.$eval('[data-name="ABC_TXT(0)"]', (box) => box.value), '1');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });

    test('the start-up script missing: the page still says, by its style alone, what to do', async () => {
      const { context, page } = await openFaulty(
        { path: FILES['the start-up script'], answer: 'missing' },
        TEXTS.stalled,
      );
      try {
        assert.equal(await shown(page), `${TEXTS.starting}\n\n${TEXTS.stalled}`);
      } finally {
        await context.close();
      }
    });
  });

  // A browser with WebAssembly turned off: Chromium without its compilers (--jitless, as a
  // hardened mode runs it), Firefox by its preference.
  describe(`start-up without WebAssembly (${name})`, () => {
    let browser;
    let site;
    before(async () => {
      site = await startServer(siteFolder, 0);
      browser = await launch(name, {
        args: ['--js-flags=--jitless'],
        prefs: { 'javascript.options.wasm': false },
      });
    });
    after(async () => {
      await browser?.close();
      await stop(site);
    });

    test('the page says that it needs WebAssembly and what to do', async () => {
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        assert.equal(await page.evaluate(() => typeof WebAssembly), 'undefined');
        await page.goto(`http://127.0.0.1:${site.address().port}/`);
        await page.waitForFunction(
          (text) => document.getElementById('stage').innerText.includes(text),
          { polling: 100, timeout: 10000 },
          TEXTS.noWebAssembly,
        );
        assert.equal(await shown(page), TEXTS.noWebAssembly);
      } finally {
        await context.close();
      }
    });
  });
}
