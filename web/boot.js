// Starts the page (tarvelo.js) and, when it cannot start, says so in plain words with what the
// user can do: a file that did not load, a damaged one or one of another version, WebAssembly
// turned off. When the page has not started after a few seconds, it says that it is still
// waiting. Once the page runs, the service worker is registered (update.js).
//
// It runs as soon as it arrives, before the style sheet if need be (it imports nothing, so that
// it runs whatever else fails); the page's own script waits for the style sheet, whose last
// rule sets --tarvelo-look.

const SLOW_MS = 5000;

const texts = {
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
};

// A failure carries the reason to tell, 'missing' or 'damaged' (as load-core.js gives it too).
const failure = (reason, message) => Object.assign(new Error(message), { reason });

let over = false;

function say(text) {
  const loading = document.getElementById('loading');
  loading.textContent = text;
  loading.hidden = false;
}

function fail(reason, error) {
  if (over) return;
  over = true;
  console.error('Tarvelo could not start:', error);
  say(texts[reason] ?? texts.damaged);
}

function parsed() {
  if (document.readyState !== 'loading') return Promise.resolve();
  return new Promise((done) => document.addEventListener('readystatechange', done, { once: true }));
}

// Resolves when the style sheet is in force; fails when it did not load or is not this page's.
function styleSheet() {
  const inForce = () =>
    getComputedStyle(document.documentElement).getPropertyValue('--tarvelo-look').trim() !== '';
  if (inForce()) return Promise.resolve();
  return new Promise((resolve, reject) => {
    let link = document.querySelector('link[rel="stylesheet"]');
    const failed = () => reject(failure('missing', `${link.href} did not load`));
    const loaded = () =>
      inForce() ? resolve() : reject(failure('damaged', `${link.href} is not this page's`));
    const watch = (element) => {
      element.addEventListener('load', () => (element.removeAttribute('media'), loaded()), {
        once: true,
      });
      element.addEventListener('error', failed, { once: true });
    };
    watch(link);
    // It may have come before this script ran: the browser then has its timing. Once the
    // sheet has had a moment to take effect, one that is not in force failed.
    const entry = performance.getEntriesByName(link.href).at(-1);
    if (entry) {
      setTimeout(() => {
        if (inForce()) resolve();
        else if (entry.responseStatus >= 200 && entry.responseStatus < 300) loaded();
        else failed();
      }, 200);
    }
    // While the page's own sheet is on its way, the browser may show nothing at all: one that
    // does not come is put back as a sheet that keeps nothing from showing, and in force once
    // it is there, so that the page can say that it is waiting.
    setTimeout(() => {
      if (inForce()) return;
      const again = link.cloneNode();
      again.media = 'print'; // for now: no browser waits for such a sheet before it shows the page
      watch(again);
      link.replaceWith(again);
      link = again;
    }, SLOW_MS - 500);
  });
}

// The core's WebAssembly, fetched and compiled from the first moment; fails with the reason
// to tell. The loader (load-core.js) instantiates it.
async function compileCore() {
  const url = new URL('tarvelo-core.wasm', import.meta.url);
  let response;
  try {
    response = await fetch(url, { credentials: 'same-origin' });
  } catch (error) {
    throw failure('missing', error.message);
  }
  if (!response.ok) throw failure('missing', `${url}: ${response.status}`);
  try {
    // Compiled as it arrives where the host sends the right type; otherwise once it is there.
    if ((response.headers.get('Content-Type') ?? '').startsWith('application/wasm')) {
      return await WebAssembly.compileStreaming(response);
    }
    return await WebAssembly.compile(await response.arrayBuffer());
  } catch (error) {
    // A CompileError is a damaged file; anything else is the download breaking off.
    throw failure(error instanceof WebAssembly.CompileError ? 'damaged' : 'missing', error.message);
  }
}

// Everything the page needs is asked for at once, while the document is still being read: the
// core, which compiles and starts meanwhile (it needs nothing of the document), and the
// page's modules. Their failures are told once the page would have used them.
function ask() {
  const handled = (promise) => (promise.catch(() => {}), promise);
  if (typeof WebAssembly !== 'object') return {};
  const ratio = window.devicePixelRatio || 1;
  const compiled = handled(compileCore());
  return {
    core: handled(import('./core.js').then((binding) => binding.startCore(compiled, ratio))),
    page: handled(import('./tarvelo.js')),
  };
}

async function boot() {
  const asked = ask();
  await parsed();
  document.getElementById('stalled')?.remove();
  const slow = setTimeout(() => over || say(texts.slow), SLOW_MS);
  if (typeof WebAssembly !== 'object')
    return fail('noWebAssembly', new Error('WebAssembly is not there'));
  let page;
  try {
    await styleSheet();
    page = await asked.page;
  } catch (error) {
    return fail(error.reason ?? (error instanceof SyntaxError ? 'damaged' : 'missing'), error);
  }
  try {
    await page.start(asked.core);
  } catch (error) {
    return fail(error.reason ?? 'damaged', error);
  }
  over = true;
  clearTimeout(slow);
  const version = document.querySelector('meta[name="tarvelo-version"]')?.content;
  import('./update.js').then((update) => update.keepOffline(version)).catch(() => {}); // a bonus
}

boot();
