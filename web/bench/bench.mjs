// The web page's benchmark, in Debian's headless chromium through puppeteer-core: each figure
// with its goal, measured against a floor page in the same run where it is a ratio. Exits with
// 1 when a goal is missed. Run by scripts/bench-web.sh, which builds the site first.
//
// Usage: node web/bench/bench.mjs [--quick] [size | start-up | slider]...
//   --quick  a fifth of the runs and events: a look, not a verdict
// `slider` gives two figures: the event alone, and the event with its next painted frame.
//
// The built site is read from build-web/site (or TARVELO_SITE); the floor page and a copy of
// the site are written to build-web/bench (or TARVELO_BENCH_FOLDER) and served from there.

import {
  copyFileSync,
  existsSync,
  mkdirSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../serve.mjs';
import { launch, siteFolder } from '../test/face.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const benchFolder = process.env.TARVELO_BENCH_FOLDER ?? resolve(here, '../../build-web/bench');
// The floor's line drawing (web/bench/floor_lines.cpp), built with the page's core.
const floorLines =
  process.env.TARVELO_FLOOR_LINES ?? resolve(here, '../../build-web/core/web/floor-lines.wasm');

const allFigures = ['size', 'start-up', 'slider'];
let effort = 1;
const chosen = [];
for (const argument of process.argv.slice(2)) {
  if (argument === '--quick') effort = 0.2;
  else if (allFigures.includes(argument)) chosen.push(argument);
  else {
    console.error(`bench: unknown figure ${argument}; figures: ${allFigures.join(', ')}`);
    process.exit(2);
  }
}
const figuresToRun = chosen.length ? allFigures.filter((f) => chosen.includes(f)) : allFigures;
const count = (full) => Math.max(3, Math.round(full * effort));

const VIEWPORT = { width: 1000, height: 700, deviceScaleFactor: 1 };
const SLIDER = 'ABC_HSB(1)';
const SETTLING_CYCLES = 40; // of the slider plan, before any is timed (sliderFigure)
const LOW = 103; // as the desktop benchmark: b from 1.2563 to 29.899, every triangle whole
const HIGH = 160;

// ---- Statistics and printing ---------------------------------------------------------------

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

const figures = [];
function figure(name, value, goal, goalText, detail) {
  figures.push({ name, value, goal, goalText, detail, met: value <= goal });
}

// ---- 1. Transfer size -----------------------------------------------------------------------

// What a first visit moves: a fresh browser context (no cache, no service worker) opens the page
// from the bundled server, which compresses as it serves, until the page is ready and its
// service worker has kept the whole site, and a second longer for anything late. Counted at the
// server: every byte it sent, headers and all, on every connection, the page's and the worker's.
async function sizeFigure(browser) {
  const server = await startServer(siteFolder, 0);
  const sockets = new Set();
  server.on('connection', (socket) => sockets.add(socket));
  const log = [];
  // Before the server's own listener, which answers at once.
  server.prependListener('request', (request, response) => {
    const entry = { path: request.url, encoding: request.headers['accept-encoding'] };
    log.push(entry);
    const writeHead = response.writeHead;
    response.writeHead = (status, headers = {}) => {
      entry.status = status;
      entry.sentAs = headers['Content-Encoding'] ?? 'identity';
      entry.body = request.method === 'HEAD' ? 0 : Number(headers['Content-Length'] ?? 0);
      return writeHead.call(response, status, headers);
    };
  });
  const worker = readFileSync(join(siteFolder, 'sw.js'), 'utf8');
  const cache = `tarvelo-${/const VERSION = '([0-9a-f]+)'/.exec(worker)[1]}`;
  // The worker keeps every file of its list at once but the PNG icons (kept when first asked
  // for), and the page also by the site's address.
  const listed = Object.keys(JSON.parse(/const FILES = (\{[^}]*\});/.exec(worker)[1]));
  const entries = listed.filter((name) => !name.endsWith('.png')).length + 1;
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(VIEWPORT);
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForSelector('html[data-ready]', { timeout: 15000 });
    await page.waitForFunction(
      async (name, count) =>
        navigator.serviceWorker.controller?.state === 'activated' &&
        (await caches.has(name)) &&
        (await (await caches.open(name)).keys()).length >= count,
      { polling: 100, timeout: 20000 },
      cache,
      entries,
    );
    await new Promise((done) => setTimeout(done, 1000));
  } finally {
    await context.close();
  }
  const sent = [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
  const received = [...sockets].reduce((sum, socket) => sum + socket.bytesRead, 0);
  server.close();

  console.log(
    '\nfirst visit through web/serve.mjs, every request of the page and its service worker:',
  );
  const columns = (...cells) =>
    `  ${cells[0].padEnd(42)}${cells
      .slice(1)
      .map((c) => String(c).padStart(10))
      .join('')}`;
  console.log(columns('request', 'status', 'sent as', 'body'));
  let bodies = 0;
  for (const entry of log) {
    bodies += entry.body ?? 0;
    console.log(columns(entry.path, entry.status, entry.sentAs, entry.body));
  }
  console.log(columns('total', '', '', bodies));
  console.log(`  (the browser accepted: ${log[0]?.encoding})`);
  figure(
    'first visit transfer, as served (KB of 1000 bytes)',
    sent / 1000,
    100,
    '<= 100 KB',
    `${log.length} requests, ${sent} bytes sent (${bodies} of them bodies), ${received} received`,
  );
}

// ---- The floor page ------------------------------------------------------------------------

// The floor is made from the real page as it stands after start-up: its document with every
// control, text, value and place as the page made them, the page's script replaced by
// floor.js, which also holds the pixels of the picture the page drew (as runs of the same
// pixel) and puts them onto the canvas as the page does, with one putImageData, before it says
// that it is ready. It is written beside a copy of the site and served by the same server.
async function makeFloor(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  await page.goto(url);
  await page.waitForSelector('html[data-ready]', { timeout: 15000 });
  const { html, picture } = await page.evaluate(() => {
    const live = document.documentElement;
    const copy = live.cloneNode(true);
    copy.removeAttribute('data-ready');
    const liveAll = live.getElementsByTagName('*');
    const copyAll = copy.getElementsByTagName('*');
    for (let i = 0; i < liveAll.length; i++) {
      const element = liveAll[i];
      if (element.tagName === 'INPUT') {
        if (element.type === 'checkbox') copyAll[i].toggleAttribute('checked', element.checked);
        else copyAll[i].setAttribute('value', element.value);
      }
      if (element === document.activeElement) copyAll[i].setAttribute('autofocus', '');
      // The page's security policy refuses style attributes in markup (the page sets its
      // styles from its script): floor.js sets them from data-style.
      const style = element.getAttribute('style');
      if (style !== null) {
        copyAll[i].removeAttribute('style');
        copyAll[i].setAttribute('data-style', style);
      }
    }
    // The floor loads no core (the slider figure's line drawing comes after start-up): the
    // page's early fetches of it go too.
    for (const link of copy.querySelectorAll('link[rel="modulepreload"], link[rel="preload"]'))
      link.remove();
    const script = copy.querySelector('script[type="module"]');
    if (!script) throw new Error('the page has no script to replace');
    script.setAttribute('src', 'floor.js');
    const canvas = live.querySelector('canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const pixels = new Uint32Array(data.buffer);
    const runs = [];
    for (let i = 0; i < pixels.length;) {
      let j = i + 1;
      while (j < pixels.length && pixels[j] === pixels[i]) j++;
      runs.push(j - i, pixels[i]);
      i = j;
    }
    return {
      html: `<!doctype html>\n${copy.outerHTML}\n`,
      picture: { width: canvas.width, height: canvas.height, runs },
    };
  });
  await context.close();
  rmSync(benchFolder, { recursive: true, force: true });
  mkdirSync(benchFolder, { recursive: true });
  for (const file of readdirSync(siteFolder))
    copyFileSync(join(siteFolder, file), join(benchFolder, file));
  const floorScript = readFileSync(join(here, 'floor.js'), 'utf8');
  if (!floorScript.includes('const PICTURE = null;'))
    throw new Error('floor.js has no place for the picture');
  writeFileSync(
    join(benchFolder, 'floor.js'),
    floorScript.replace('const PICTURE = null;', `const PICTURE = ${JSON.stringify(picture)};`),
  );
  writeFileSync(join(benchFolder, 'floor.html'), html);
  copyFileSync(floorLines, join(benchFolder, 'floor-lines.wasm'));
}

// ---- 2. Start-up -----------------------------------------------------------------------------

// In the page before its own scripts: when html[data-ready] appears, the time of the first
// frame after it (a message posted from the frame's animation callback arrives after the
// frame is painted). performance.now() counts from the start of the navigation.
const frameProbe = `
new MutationObserver((records, observer) => {
  if (!document.documentElement.hasAttribute('data-ready')) return;
  observer.disconnect();
  const ready = performance.now();
  requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { window.benchStartUp = { ready, frame: performance.now() }; };
    channel.port2.postMessage(0);
  });
}).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-ready'] });
`;

async function startUpOnce(browser, url) {
  const context = await browser.createBrowserContext(); // no cache, no service worker
  try {
    const page = await context.newPage();
    await page.setViewport(VIEWPORT);
    await page.evaluateOnNewDocument(frameProbe);
    await page.goto(url);
    await page.waitForFunction(() => window.benchStartUp, { timeout: 15000, polling: 50 });
    return await page.evaluate(() => window.benchStartUp);
  } finally {
    await context.close();
  }
}

async function startUpFigure(browser, base) {
  const runs = count(25);
  const page = { ready: [], frame: [] };
  const floor = { ready: [], frame: [] };
  for (let i = 0; i < 2; i++) {
    // untimed: the browser's own first start of each
    await startUpOnce(browser, base);
    await startUpOnce(browser, `${base}floor.html`);
  }
  for (let i = 0; i < runs; i++) {
    // Who goes first alternates, so that drift falls on both.
    const order =
      i % 2
        ? [
            [floor, 'floor.html'],
            [page, ''],
          ]
        : [
            [page, ''],
            [floor, 'floor.html'],
          ];
    for (const [into, path] of order) {
      const { ready, frame } = await startUpOnce(browser, base + path);
      into.ready.push(ready);
      into.frame.push(frame);
    }
  }
  const p = median(page.frame);
  const f = median(floor.frame);
  figure(
    'start-up: navigation to the first frame after ready',
    p / f,
    1.3,
    '<= 1.30',
    `${p.toFixed(1)} ms against ${f.toFixed(1)} ms (ready at ${median(page.ready).toFixed(1)} ` +
      `and ${median(floor.ready).toFixed(1)} ms), medians of ${runs} fresh loads each`,
  );
}

// ---- 3. Slider event -------------------------------------------------------------------------
//
// The page: a key on the slider, its whole act (the core's handler, the DOM writes, the copy
// of the picture's changed rectangle). The floor: for the same step, the DOM writes the page
// made that change something, the step's lines drawn by the program's own line drawing into a
// picture of the same size (floor-lines.wasm), and the same rectangle copied; both canvases
// are checked to show the same pixels before and after the timed events.

// One cycle of the plan: the slider up by one from LOW to HIGH and back.
const plan = [...Array(HIGH - LOW).fill('ArrowRight'), ...Array(HIGH - LOW).fill('ArrowLeft')];

async function openPage(browser, url, before) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport(VIEWPORT);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url);
  await page.waitForSelector('html[data-ready]', { timeout: 15000 });
  return { context, page, errors };
}

// Moves the page's slider to LOW with the keyboard, as the timed events do.
async function moveToStart(page) {
  const start = await page.evaluate(
    (name, low) => {
      const bar = document.querySelector(`[data-name="${name}"]`);
      let value = Number(bar.getAttribute('aria-valuenow'));
      for (let guard = 0; value !== low && guard < 1000; guard++) {
        const key = value < low ? 'ArrowRight' : 'ArrowLeft';
        bar.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
        value = Number(bar.getAttribute('aria-valuenow'));
      }
      return value;
    },
    SLIDER,
    LOW,
  );
  if (start !== LOW) throw new Error(`the slider did not reach ${LOW}`);
}

// Records, from a page with record.js in it, the writes of every step of one cycle: the
// floor makes those that change what the DOM holds.
async function recordPlan(browser, url) {
  const { context, page, errors } = await openPage(
    browser,
    url,
    readFileSync(join(here, 'record.js'), 'utf8'),
  );
  await moveToStart(page);
  const recorded = await page.evaluate(
    (name, keys) => {
      const bar = document.querySelector(`[data-name="${name}"]`);
      const steps = [];
      for (const key of keys) {
        window.benchWrites.length = 0;
        window.benchRecording = true;
        bar.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
        window.benchRecording = false;
        if (document.getElementById('message').open) throw new Error('the plan raised the message');
        steps.push(window.benchWrites.map((w) => ({ ...w })));
      }
      return { steps, value: Number(bar.getAttribute('aria-valuenow')) };
    },
    SLIDER,
    plan,
  );
  await context.close();
  if (errors.length) throw new Error(`the page failed: ${errors.join('; ')}`);
  if (recorded.value !== LOW) throw new Error('one cycle of the plan did not end where it began');
  let all = 0;
  let kept = 0;
  const floorPlan = recorded.steps.map((writes) => {
    all += writes.length;
    const floorWrites = [];
    for (const w of writes) {
      if (
        w.target[0] === '(detached)' ||
        w.target[0] === '(class list)' ||
        !['style', 'attr', 'remove', 'text', 'value', 'put'].includes(w.kind)
      ) {
        throw new Error(`a slider step made a write the floor cannot make: ${JSON.stringify(w)}`);
      }
      if (w.changed) floorWrites.push([w.target, w.kind, w.name, w.value]);
    }
    kept += floorWrites.length;
    return floorWrites;
  });
  return { floorPlan, all, kept, steps: recorded.steps.length };
}

// Times `cycles` cycles of the plan in the page, one key event at a time: performance.now()
// around the dispatch, which runs the whole act synchronously (core, DOM writes, canvas
// copy). After each event, outside the timed part, style and layout are brought up to date,
// so that every event starts as it would in a frame of its own.
function timeCycles(page, cycles) {
  return page.evaluate(
    (name, keys, n) => {
      const bar = document.querySelector(`[data-name="${name}"]`);
      const times = [];
      for (let c = 0; c < n; c++) {
        for (const key of keys) {
          const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
          const start = performance.now();
          bar.dispatchEvent(event);
          times.push(performance.now() - start);
          document.documentElement.getBoundingClientRect();
        }
      }
      return times;
    },
    SLIDER,
    plan,
    cycles,
  );
}

// Times one cycle of the plan with each event's next painted frame: each event is dispatched
// from an animation frame's callback, and a message posted after it arrives once that frame
// has been rendered (style, layout, paint and the hand-over to the compositor), so each time
// is the event and all that it makes the browser do before the user can see it. The wait for
// the frame itself is not in it.
function timeFramedCycle(page) {
  return page.evaluate(
    (name, keys) =>
      new Promise((resolve) => {
        const bar = document.querySelector(`[data-name="${name}"]`);
        const times = [];
        const channel = new MessageChannel();
        let start = 0;
        let next = 0;
        const step = () => {
          const event = new KeyboardEvent('keydown', {
            key: keys[next],
            bubbles: true,
            cancelable: true,
          });
          start = performance.now();
          bar.dispatchEvent(event);
          channel.port2.postMessage(0);
        };
        channel.port1.onmessage = () => {
          times.push(performance.now() - start);
          if (++next < keys.length) requestAnimationFrame(step);
          else resolve(times);
        };
        requestAnimationFrame(step);
      }),
    SLIDER,
    plan,
  );
}

// The floor shows what the page shows: both canvases hold the same pixels.
async function samePicture(page, floor, when) {
  const digest = (p) =>
    p.evaluate(() => {
      const canvas = document.querySelector('canvas');
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let hash = 2166136261;
      for (const byte of data) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
      return `${canvas.width}x${canvas.height} ${hash}`;
    });
  const [shown, floorShown] = [await digest(page), await digest(floor)];
  if (shown !== floorShown)
    throw new Error(
      `the floor's picture is not the page's ${when} (${floorShown} against ${shown})`,
    );
}

async function sliderFigure(browser, base) {
  const { floorPlan, all, kept, steps } = await recordPlan(browser, base);
  const real = await openPage(browser, base);
  const floor = await openPage(browser, `${base}floor.html`);
  const isolated = await real.page.evaluate(() => crossOriginIsolated);
  if (!isolated) console.log('note: the page is not isolated; its clock counts in steps of 100 µs');
  await moveToStart(real.page);
  await floor.page.evaluate((p, drawing) => window.floorPlan(p, drawing), floorPlan, {
    url: 'floor-lines.wasm',
    loader: `./${readdirSync(benchFolder).find((name) => /^load-core\.[0-9a-f]+\.js$/.test(name))}`,
    ratio: VIEWPORT.deviceScaleFactor,
    low: LOW,
    high: HIGH,
  });
  await samePicture(real.page, floor.page, "at the plan's start");

  const rounds = count(40);
  // Untimed: the engine settles on both sides. Chromium runs a WebAssembly function at its
  // baseline tier until it has run for a while, the core's handlers for some 3,500 steps (2 to
  // 4 times slower until then), so both sides run that many steps first, at any effort.
  await timeCycles(real.page, SETTLING_CYCLES);
  await timeCycles(floor.page, SETTLING_CYCLES);
  const program = [];
  const baseline = [];
  const programCycles = [];
  const baselineCycles = [];
  const mean = (values) => values.reduce((sum, v) => sum + v, 0) / values.length;
  for (let r = 0; r < rounds; r++) {
    const order =
      r % 2
        ? [
            [floor, baseline, baselineCycles],
            [real, program, programCycles],
          ]
        : [
            [real, program, programCycles],
            [floor, baseline, baselineCycles],
          ];
    for (const [side, into, cycles] of order) {
      const times = await timeCycles(side.page, 1);
      into.push(...times);
      cycles.push(mean(times));
    }
  }
  // With the next painted frame: fewer cycles, since each event waits for a frame.
  const framedRounds = count(10);
  await timeFramedCycle(real.page); // untimed, as above
  await timeFramedCycle(floor.page);
  const programFramed = [];
  const baselineFramed = [];
  for (let r = 0; r < framedRounds; r++) {
    const order =
      r % 2
        ? [
            [floor, baselineFramed],
            [real, programFramed],
          ]
        : [
            [real, programFramed],
            [floor, baselineFramed],
          ];
    for (const [side, events] of order) events.push(...(await timeFramedCycle(side.page)));
  }
  await samePicture(real.page, floor.page, 'after the timed events');
  const errors = [...real.errors, ...floor.errors];
  await real.context.close();
  await floor.context.close();
  if (errors.length) throw new Error(`a page failed: ${errors.join('; ')}`);

  const us = (ms) => (ms * 1000).toFixed(1);
  // The page's clock counts in steps of 5 µs, a tenth of an event: one event's time is a
  // coarse count, its median moves in steps of a tenth of the ratio. The mean of a cycle's 114
  // events is not coarse (the steps fall anywhere in an event), and the median of the cycles'
  // means leaves out a cycle that the machine slowed.
  const m = median(programCycles);
  const mf = median(baselineCycles);
  console.log(
    `\nslider: ${steps} steps a cycle, ${all} DOM writes and canvas copies in the page, ` +
      `${kept} of them change something and are the floor's`,
  );
  figure(
    'one value slider event, end to end',
    m / mf,
    1.2,
    '<= 1.20',
    `${us(m)} µs against ${us(mf)} (medians of ${rounds} cycles' means); one event's median ` +
      `${us(median(program))} µs (floor ${us(median(baseline))}), 99th percentile ` +
      `${us(percentile(program, 99))} µs (floor ${us(percentile(baseline, 99))}), ${program.length} events each`,
  );
  // An event with its frame takes milliseconds: the clock's steps do not matter, and the
  // median of the events leaves out the frames that something else held up.
  const framed = median(programFramed);
  const framedFloor = median(baselineFramed);
  figure(
    'the same event with its next painted frame',
    framed / framedFloor,
    1.1,
    '<= 1.10',
    `median ${us(framed)} µs against ${us(framedFloor)}, 99th percentile ` +
      `${us(percentile(programFramed, 99))} µs (floor ${us(percentile(baselineFramed, 99))}), ` +
      `${programFramed.length} events each`,
  );
}

// ---- Running ---------------------------------------------------------------------------------

if (!existsSync(join(siteFolder, 'index.html'))) {
  console.error(`bench: no site in ${siteFolder}; build it with scripts/web.sh --build-only`);
  process.exit(2);
}
if (figuresToRun.includes('slider') && !existsSync(floorLines)) {
  console.error(`bench: no ${floorLines}; build it with scripts/web.sh --build-only`);
  process.exit(2);
}

if (figuresToRun.includes('size')) {
  const browser = await launch('chromium');
  try {
    await sizeFigure(browser);
  } finally {
    await browser.close();
  }
}

if (figuresToRun.includes('start-up') || figuresToRun.includes('slider')) {
  // Isolated from other origins (all the page's files are its own), the page's clock counts in
  // steps of 5 µs rather than 100 µs. Both pages get the same answers from the same server.
  const isolated = {
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
  };
  const server = await startServer(siteFolder, 0, isolated);
  const browser = await launch('chromium');
  try {
    const siteUrl = `http://127.0.0.1:${server.address().port}/`;
    console.error('making the floor page...');
    await makeFloor(browser, siteUrl);
    server.close();
    const benchServer = await startServer(benchFolder, 0, isolated);
    const base = `http://127.0.0.1:${benchServer.address().port}/`;
    try {
      if (figuresToRun.includes('start-up')) {
        console.error('measuring start-up...');
        await startUpFigure(browser, base);
      }
      if (figuresToRun.includes('slider')) {
        console.error('measuring slider...');
        await sliderFigure(browser, base);
      }
    } finally {
      benchServer.close();
    }
  } finally {
    await browser.close();
  }
}

console.log(`\n${'figure'.padEnd(52)} ${'value'.padStart(8)} ${'goal'.padStart(10)}  measured`);
for (const f of figures) {
  console.log(
    `${f.name.padEnd(52)} ${f.value.toFixed(3).padStart(8)} ${f.goalText.padStart(10)}  ` +
      `${f.detail}${f.met ? '' : '  MISSED'}`,
  );
}
const allMet = figures.every((f) => f.met);
console.log(`\n${allMet ? 'every goal met' : 'a goal was missed'}`);
process.exit(allMet ? 0 : 1);
