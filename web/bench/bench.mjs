// The web page's benchmark, in Debian's headless chromium through puppeteer-core: each figure
// with its goal, measured against a floor page where it is a ratio, in rounds that time the
// page and its floor one after the other, repeated until the figure's 95 % interval is narrow
// enough (or its rounds or time are used up; web/bench/interval.mjs). A goal is met when the
// interval lies under it, missed when it lies over it, and not decided otherwise. Exits with 1
// only when a goal is missed. Run by scripts/bench-web.sh, which builds the site first.
//
// Usage: node web/bench/bench.mjs [--quick] [size | start-up | slider | frame]...
//   --quick  fewer rounds: a look, not a verdict
// `slider` gives two figures: the event alone, and the event with its next painted frame.
// `frame` times the event with its next painted frame on three screens against a bare canvas
// of the picture's size that changes a 64-pixel square, and again under a 6x CPU slowdown.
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
import { judge, untilKnown } from './interval.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const benchFolder = process.env.TARVELO_BENCH_FOLDER ?? resolve(here, '../../build-web/bench');
// The floor's line drawing (web/bench/floor_lines.cpp), built with the page's core.
const floorLines =
  process.env.TARVELO_FLOOR_LINES ?? resolve(here, '../../build-web/core/web/floor-lines.wasm');

const allFigures = ['size', 'start-up', 'slider', 'frame'];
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
// How long a figure's rounds go on: `least`, `most` and `seconds` cut to a fifth with --quick.
const rounds = ({ least, most, seconds, width = 0.015 }) =>
  effort < 1
    ? { least: Math.min(least, 2), most: Math.min(most, 3), seconds: seconds * effort, width }
    : { least, most, seconds, width };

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
// `measured`: a number (a count, exact) or { values, interval } from untilKnown.
function figure(name, measured, goal, goalText, detail) {
  const { values, interval } =
    typeof measured === 'number'
      ? { values: [measured], interval: { estimate: measured, low: measured, high: measured } }
      : measured;
  figures.push({
    name,
    value: interval.estimate,
    interval,
    runs: values.length,
    goal,
    goalText,
    detail,
    verdict: judge(interval, goal),
  });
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
  const page = { ready: [], frame: [] };
  const floor = { ready: [], frame: [] };
  for (let i = 0; i < 2; i++) {
    // untimed: the browser's own first start of each
    await startUpOnce(browser, base);
    await startUpOnce(browser, `${base}floor.html`);
  }
  // A round: a fresh load of each, who goes first alternating so that drift falls on both.
  const measured = await untilKnown(
    async (i) => {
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
      return page.frame.at(-1) / floor.frame.at(-1);
    },
    rounds({ least: 10, most: 80, seconds: 90, width: 0.02 }),
  );
  const p = median(page.frame);
  const f = median(floor.frame);
  figure(
    'start-up: navigation to the first frame after ready',
    measured,
    1.3,
    '<= 1.30',
    `medians ${p.toFixed(1)} ms against ${f.toFixed(1)} ms (ready at ${median(page.ready).toFixed(1)} ` +
      `and ${median(floor.ready).toFixed(1)} ms)`,
  );
}

// ---- 3. Slider event -------------------------------------------------------------------------
//
// The page: a key on the slider, its whole act (the core's handler, the DOM writes, the copy
// of the picture's dirty tiles). The floor: for the same step, the DOM writes the page
// made that change something, the step's lines drawn by the program's own line drawing into a
// picture of the same size (floor-lines.wasm), and the same rectangles copied; both canvases
// are checked to show the same pixels before and after the timed events.

// One cycle of the plan: the slider up by one from LOW to HIGH and back.
const plan = [...Array(HIGH - LOW).fill('ArrowRight'), ...Array(HIGH - LOW).fill('ArrowLeft')];

async function openPage(browser, url, before, viewport = VIEWPORT) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport(viewport);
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
  // A round: one cycle on each side, who goes first alternating; its ratio is that of the two
  // cycles' mean events.
  const alone = await untilKnown(
    async (r) => {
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
      return programCycles.at(-1) / baselineCycles.at(-1);
    },
    rounds({ least: 10, most: 100, seconds: 60 }),
  );
  // With the next painted frame: a round is a cycle on each side, its ratio that of their
  // median events (the median leaves out the frames that something else held up).
  await timeFramedCycle(real.page); // untimed, as above
  await timeFramedCycle(floor.page);
  const programFramed = [];
  const baselineFramed = [];
  const withFrame = await untilKnown(
    async (r) => {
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
      const cycle = {};
      for (const [side, events] of order) {
        const times = await timeFramedCycle(side.page);
        events.push(...times);
        cycle[side === real ? 'program' : 'floor'] = median(times);
      }
      return cycle.program / cycle.floor;
    },
    rounds({ least: 5, most: 20, seconds: 60 }),
  );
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
    alone,
    1.25,
    '<= 1.25',
    `${us(m)} µs against ${us(mf)} (medians of the cycles' means); one event's median ` +
      `${us(median(program))} µs (floor ${us(median(baseline))}), 99th percentile ` +
      `${us(percentile(program, 99))} µs (floor ${us(percentile(baseline, 99))}), ${program.length} events each`,
  );
  const framed = median(programFramed);
  const framedFloor = median(baselineFramed);
  figure(
    'the same event with its next painted frame',
    withFrame,
    1.1,
    '<= 1.10',
    `median ${us(framed)} µs against ${us(framedFloor)}, 99th percentile ` +
      `${us(percentile(programFramed, 99))} µs (floor ${us(percentile(baselineFramed, 99))}), ` +
      `${programFramed.length} events each`,
  );
}

// ---- 4. The event with its frame on three screens, against a bare canvas -------------------
//
// The bare page (bare.html, written beside the floor) holds nothing but a canvas of the
// page's picture, of the same size in device and in CSS pixels, and a step there copies a
// square of 64 by 64 pixels of another grey onto it: the least a frame with that picture can
// cost. The page's step with its next painted frame is timed against it, and again alone
// under Chromium's CPU slowdown of 6 times (a low-end laptop or phone), against the frame's
// 16.7 ms.

const SCREENS = [
  { name: '1000 x 700 at 1', viewport: { width: 1000, height: 700, deviceScaleFactor: 1 } },
  { name: '1920 x 1080 at 2', viewport: { width: 1920, height: 1080, deviceScaleFactor: 2 } },
  {
    name: 'phone 390 x 844 at 3',
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  },
];

const bareHtml = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>bare canvas</title>
<style>body { margin: 0; background: #c0c0c0; } canvas { display: block; margin: 8px; }</style>
</head><body><canvas></canvas><script type="module" src="bare.js"></script></body></html>
`;
const bareScript = `
const q = new URLSearchParams(location.search);
const w = Number(q.get('w'));
const h = Number(q.get('h'));
const canvas = document.querySelector('canvas');
canvas.width = w;
canvas.height = h;
canvas.style.width = q.get('cw') + 'px';
canvas.style.height = q.get('ch') + 'px';
const context = canvas.getContext('2d', { alpha: false });
const image = (grey) => {
  const data = new ImageData(w, h);
  new Uint32Array(data.data.buffer).fill((0xff000000 | (grey * 0x10101)) >>> 0);
  return data;
};
const images = [image(64), image(96)];
context.putImageData(images[0], 0, 0);
const x = Math.max(0, (w >> 1) - 32);
const y = Math.max(0, (h >> 1) - 32);
let k = 0;
window.benchStep = () => {
  k ^= 1;
  context.putImageData(images[k], 0, 0, x, y, 64, 64);
};
document.documentElement.dataset.ready = 'true';
`;

// Times `n` steps (window.benchStep) with each one's next painted frame, as timeFramedCycle.
function timeFramed(page, n) {
  return page.evaluate(
    (count) =>
      new Promise((resolve) => {
        const times = [];
        const channel = new MessageChannel();
        let start = 0;
        let next = 0;
        const step = () => {
          start = performance.now();
          window.benchStep(next);
          channel.port2.postMessage(0);
        };
        channel.port1.onmessage = () => {
          times.push(performance.now() - start);
          if (++next < count) requestAnimationFrame(step);
          else resolve(times);
        };
        requestAnimationFrame(step);
      }),
    n,
  );
}

async function frameFigures(browser, base) {
  writeFileSync(join(benchFolder, 'bare.html'), bareHtml);
  writeFileSync(join(benchFolder, 'bare.js'), bareScript);
  for (const screen of SCREENS) {
    console.error(`  ${screen.name}...`);
    const real = await openPage(browser, base, undefined, screen.viewport);
    await moveToStart(real.page);
    const canvas = await real.page.$eval('canvas', (c) => {
      const box = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cw: box.width, ch: box.height };
    });
    const bare = await openPage(
      browser,
      `${base}bare.html?w=${canvas.w}&h=${canvas.h}&cw=${canvas.cw}&ch=${canvas.ch}`,
      undefined,
      screen.viewport,
    );
    await real.page.evaluate(
      (name, keys) => {
        const bar = document.querySelector(`[data-name="${name}"]`);
        window.benchStep = (i) =>
          bar.dispatchEvent(
            new KeyboardEvent('keydown', {
              key: keys[i % keys.length],
              bubbles: true,
              cancelable: true,
            }),
          );
      },
      SLIDER,
      plan,
    );
    await timeCycles(real.page, SETTLING_CYCLES); // untimed: the core at its optimised tier
    await timeFramed(real.page, plan.length);
    await timeFramed(bare.page, plan.length);
    const mine = [];
    const floor = [];
    const against = await untilKnown(
      async (r) => {
        const order =
          r % 2
            ? [
                [bare, floor],
                [real, mine],
              ]
            : [
                [real, mine],
                [bare, floor],
              ];
        const cycle = new Map();
        for (const [side, into] of order) {
          const times = await timeFramed(side.page, plan.length);
          into.push(...times);
          cycle.set(side, median(times));
        }
        return cycle.get(real) / cycle.get(bare);
      },
      rounds({ least: 4, most: 12, seconds: 40 }),
    );
    const us = (ms) => (ms * 1000).toFixed(0);
    figure(
      `step with its frame / bare canvas, ${screen.name}`,
      against,
      2,
      '<= 2.00',
      `a canvas of ${canvas.w} x ${canvas.h} device pixels; medians ${us(median(mine))} µs against ` +
        `${us(median(floor))} µs, 99th percentile ${us(percentile(mine, 99))} µs (bare ${us(percentile(floor, 99))})`,
    );

    const session = await real.page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: 6 });
    await timeFramed(real.page, plan.length); // untimed: the first slowed cycle
    const slowed = [];
    const slow = await untilKnown(
      async () => {
        const times = await timeFramed(real.page, plan.length);
        slowed.push(...times);
        return median(times);
      },
      rounds({ least: 3, most: 8, seconds: 30, width: 0.03 }),
    );
    await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    figure(
      `the step with its frame at 6x CPU slowdown, ms, ${screen.name}`,
      slow,
      16.7,
      '<= 16.7',
      `median of the cycles' medians; all ${slowed.length} steps: median ${median(slowed).toFixed(2)} ms, ` +
        `99th percentile ${percentile(slowed, 99).toFixed(2)} ms`,
    );
    const errors = [...real.errors, ...bare.errors];
    await real.context.close();
    await bare.context.close();
    if (errors.length) throw new Error(`a page failed: ${errors.join('; ')}`);
  }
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

if (figuresToRun.some((f) => ['start-up', 'slider', 'frame'].includes(f))) {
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
      if (figuresToRun.includes('frame')) {
        console.error('measuring frame...');
        await frameFigures(browser, base);
      }
    } finally {
      benchServer.close();
    }
  } finally {
    await browser.close();
  }
}

const number = (v) => (Number.isFinite(v) ? v.toFixed(3) : String(v));
console.log(
  `\n${'figure'.padEnd(60)} ${'value'.padStart(8)} ${'95 % interval'.padStart(19)} ${'goal'.padStart(9)}  ` +
    `${'verdict'.padEnd(12)} rounds; measured`,
);
for (const f of figures) {
  const range = `[${number(f.interval.low)}, ${number(f.interval.high)}]`;
  console.log(
    `${f.name.padEnd(60)} ${number(f.value).padStart(8)} ${range.padStart(19)} ${f.goalText.padStart(9)}  ` +
      `${(f.verdict === 'missed' ? 'MISSED' : f.verdict).padEnd(12)} ${f.runs}; ${f.detail}`,
  );
}
const missed = figures.filter((f) => f.verdict === 'missed').length;
const open = figures.filter((f) => f.verdict === 'not decided').length;
console.log(
  `\n${missed ? 'a goal was missed' : open ? `no goal missed; ${open} not decided` : 'every goal met'}`,
);
process.exit(missed ? 1 : 0);
