// Safe to host: the page asks no other host for anything, sets no cookie and keeps nothing but
// its offline cache, runs no inline script, and its security policy allows the page's own files
// only (and the compiling of its WebAssembly); the manifest makes it installable.
//
// Every request of a browser context passes a recording proxy, the page's and its service
// worker's alike, to any host: the proxy forwards those for the page's own host to the site and
// refuses the rest. The browser's own background traffic does not go through a context's proxy.
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { createServer, request as httpRequest } from 'node:http';
import { dirname, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { startServer } from '../serve.mjs';
import { Face, WHITE, browserNames, byName, launch, siteFolder } from './face.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const projectIcon = resolve(here, '../../data/io.github.tarvelo.Tarvelo.svg');

async function stop(server) {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
}

async function startRecorder(siteHost) {
  const requests = [];
  const server = createServer((request, response) => {
    const target = new URL(request.url, `http://${request.headers.host}`);
    const entry = {
      method: request.method,
      url: target.href,
      host: target.host,
      cookie: request.headers.cookie,
    };
    requests.push(entry);
    if (target.protocol !== 'http:' || target.host !== siteHost) {
      response.writeHead(502).end();
      return;
    }
    const forward = httpRequest(
      {
        host: target.hostname,
        port: target.port,
        method: request.method,
        path: target.pathname + target.search,
        headers: request.headers,
      },
      (answer) => {
        entry.setCookie = answer.headers['set-cookie'];
        entry.status = answer.statusCode;
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
      },
    );
    forward.on('error', () => response.destroy());
    request.pipe(forward);
  });
  // HTTPS to any host asks for a tunnel first.
  server.on('connect', (request, socket) => {
    requests.push({ method: 'CONNECT', url: request.url, host: request.url });
    socket.destroy();
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, requests, port: server.address().port };
}

// A content security policy as a map of directive to its sources.
function parsePolicy(text) {
  const policy = {};
  for (const part of text.split(';')) {
    const [name, ...sources] = part.trim().split(/\s+/);
    if (!name) continue;
    assert.ok(!(name.toLowerCase() in policy), `${name} given twice`);
    policy[name.toLowerCase()] = sources;
  }
  return policy;
}

// Only the page's own files: every directive 'none' or 'self', scripts also 'wasm-unsafe-eval';
// whatever is not named falls back to default-src 'none'. base-uri and form-action, which do
// not fall back, are there.
function assertOwnFilesOnly(policy, where) {
  assert.deepEqual(policy['default-src'], ["'none'"], `${where}: default-src`);
  for (const [name, sources] of Object.entries(policy)) {
    assert.ok(sources.length > 0, `${where}: ${name} has no source`);
    if (sources.includes("'none'")) {
      assert.deepEqual(sources, ["'none'"], `${where}: ${name}`);
      continue;
    }
    const allowed = name === 'script-src' ? ["'self'", "'wasm-unsafe-eval'"] : ["'self'"];
    for (const source of sources)
      assert.ok(allowed.includes(source), `${where}: ${name} allows ${source}`);
  }
  assert.deepEqual(policy['script-src'], ["'self'", "'wasm-unsafe-eval'"], `${where}: script-src`);
  for (const name of ['base-uri', 'form-action']) assert.ok(name in policy, `${where}: no ${name}`);
}

// The tags of an HTML text with their attributes, as [tag name, { attribute: value }].
function tags(html) {
  const out = [];
  for (const [, name, rest] of html.matchAll(/<([a-z][a-z0-9-]*)\b([^>]*)>/gi)) {
    const attributes = {};
    for (const [, attribute, , quoted, plain] of rest.matchAll(
      /([^\s=/]+)(\s*=\s*(?:"([^"]*)"|([^\s"'>]+)))?/g,
    )) {
      attributes[attribute.toLowerCase()] = quoted ?? plain ?? '';
    }
    out.push([name.toLowerCase(), attributes]);
  }
  return out;
}

describe('hosting: the site as served', () => {
  let server;
  let url;
  before(async () => {
    server = await startServer(siteFolder, 0);
    url = `http://127.0.0.1:${server.address().port}/`;
  });
  after(() => stop(server));

  test('the page holds no inline script, no inline style and no event handler attribute', async () => {
    const html = await (await fetch(url)).text();
    const scripts = [...html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi)];
    assert.ok(scripts.length > 0, 'the page has its script');
    for (const [whole, , body] of scripts) assert.equal(body.trim(), '', whole);
    assert.doesNotMatch(html, /<style\b/i);
    assert.doesNotMatch(html, /javascript:/i);
    for (const [name, attributes] of tags(html)) {
      if (name === 'script') {
        assert.ok(attributes.src, 'a script without src');
        assert.equal(new URL(attributes.src, url).origin, new URL(url).origin, attributes.src);
      }
      for (const attribute of Object.keys(attributes)) {
        assert.ok(!/^on/.test(attribute), `<${name} ${attribute}>`);
        assert.notEqual(attribute, 'style', `<${name} style>`);
      }
    }
  });

  test("the policy in the page and in every response allows only the page's own files", async () => {
    const html = await (await fetch(url)).text();
    const metas = tags(html).filter(
      ([name, a]) =>
        name === 'meta' && a['http-equiv']?.toLowerCase() === 'content-security-policy',
    );
    assert.equal(metas.length, 1);
    const meta = parsePolicy(metas[0][1].content);
    assertOwnFilesOnly(meta, 'meta');
    for (const file of ['', ...(await readdir(siteFolder))]) {
      const response = await fetch(url + file);
      assert.equal(response.status, 200, file);
      const header = parsePolicy(response.headers.get('content-security-policy') ?? '');
      assertOwnFilesOnly(header, `${file || '/'} header`);
      // The header also forbids framing, which a meta policy cannot; otherwise it is the same.
      assert.deepEqual(header['frame-ancestors'], ["'none'"], file);
      const { 'frame-ancestors': _, ...rest } = header;
      assert.deepEqual(rest, meta, `${file || '/'}: the header and the page say the same`);
      assert.equal(response.headers.get('x-content-type-options'), 'nosniff', file);
      assert.equal(response.headers.get('set-cookie'), null, file);
    }
  });

  test("the manifest: the name, the project's icon, a standalone window within the site", async () => {
    const html = await (await fetch(url)).text();
    const links = tags(html).filter(([name, a]) => name === 'link' && a.rel === 'manifest');
    assert.equal(links.length, 1);
    const manifestUrl = new URL(links[0][1].href, url);
    const response = await fetch(manifestUrl);
    assert.equal(response.status, 200);
    assert.match(response.headers.get('content-type'), /^application\/manifest\+json/);
    const manifest = await response.json();
    assert.equal(manifest.name, 'Tarvelo');
    assert.equal(manifest.short_name, 'Tarvelo');
    assert.equal(manifest.display, 'standalone');
    for (const key of ['start_url', 'scope']) {
      assert.equal(new URL(manifest[key], manifestUrl).href, url, key);
    }
    assert.ok(manifest.icons.length > 0);
    const icon = await readFile(projectIcon);
    for (const entry of manifest.icons) {
      const iconResponse = await fetch(new URL(entry.src, manifestUrl));
      assert.equal(iconResponse.status, 200, entry.src);
      assert.equal(iconResponse.headers.get('content-type'), entry.type);
      // The SVG is the project's own file; the PNG files are drawn from it (install.test.mjs).
      if (entry.type === 'image/svg+xml') {
        assert.deepEqual(
          Buffer.from(await iconResponse.arrayBuffer()),
          icon,
          `${entry.src} is the project's icon`,
        );
      }
    }
    assert.ok(
      manifest.icons.some((entry) => entry.sizes === 'any' && entry.type === 'image/svg+xml'),
    );
  });
});

// Chromium would send this context's form data to its autofill server through the context's
// proxy; that is the browser's own traffic, not the page's. Firefox lets a proxy see requests
// to 127.0.0.1 only when told.
const launchOptions = {
  args: ['--disable-features=AutofillServerCommunication'],
  prefs: { 'network.proxy.allow_hijacking_localhost': true },
};

for (const name of browserNames) {
  describe(`hosting (${name})`, () => {
    let browser;
    let site;
    let siteHost;
    let url;
    before(async () => {
      site = await startServer(siteFolder, 0);
      siteHost = `127.0.0.1:${site.address().port}`;
      url = `http://${siteHost}/`;
      browser = await launch(name, launchOptions);
    });
    after(async () => {
      await browser?.close();
      await stop(site);
    });

    // A page in a browser context of its own, every request of which the recorder sees, with
    // every breach of the security policy noted from the first moment.
    async function openRecorded() {
      const recorder = await startRecorder(siteHost);
      const browserContext = await browser.createBrowserContext({
        // Chromium takes a scheme here, Firefox none.
        proxyServer:
          name === 'firefox' ? `127.0.0.1:${recorder.port}` : `http://127.0.0.1:${recorder.port}`,
        proxyBypassList: ['<-loopback>'],
      });
      const page = await browserContext.newPage();
      const pageRequests = [];
      page.on('request', (request) => pageRequests.push(request.url()));
      const face = new Face(page, browserContext, name);
      await face.load(url, {
        beforeLoad: (p) =>
          p.evaluateOnNewDocument(() => {
            window.policyBreaches = [];
            document.addEventListener('securitypolicyviolation', (event) => {
              // The header's policy is the one that also forbids framing.
              const policy = event.originalPolicy.includes('frame-ancestors') ? 'header' : 'meta';
              window.policyBreaches.push(
                `${event.effectiveDirective} (${policy}) ${event.blockedURI} at ${event.sourceFile}:${event.lineNumber}`,
              );
            });
          }),
      });
      return {
        face,
        recorder,
        pageRequests,
        async close() {
          await browserContext.close();
          await stop(recorder.server);
        },
      };
    }

    async function use(face) {
      await face.type('ABC_TXT(1)', '2');
      await face.alt('E');
      for (let i = 0; i < 3; i++) await face.arrow('ABG_HSB(0)', 'more');
      await face.key('color_HSB(1)', 'Home');
      for (let i = 0; i < 2; i++) await face.arrow('ABG_HSB(2)', 'less');
      assert.ok(((await face.colours()).counts[WHITE] ?? 0) > 100);
      await face.type('ABC_TXT(0)', '0');
      await face.alt('E');
      assert.equal(await face.messageOpen(), true);
      await face.closeMessage();
      await face.page.click(byName('CLS_BTN'));
    }

    test('a load and some use ask no other host, set no cookie and store nothing but the cache', async () => {
      const run = await openRecorded();
      const { face, recorder } = run;
      try {
        await face.page.waitForFunction(
          async () =>
            navigator.serviceWorker.controller?.state === 'activated' &&
            (await caches.keys()).length > 0,
          { polling: 100, timeout: 20000 },
        );
        await use(face);
        // Once more, now from the service worker.
        await face.page.reload();
        await face.page.waitForSelector('html[data-ready]', { timeout: 15000 });
        await use(face);

        const hosts = [...new Set(recorder.requests.map((request) => request.host))];
        assert.deepEqual(
          hosts,
          [siteHost],
          recorder.requests.map((r) => `${r.method} ${r.url}`).join('\n'),
        );
        // The recorder was in the way: the page's files, the worker's copies of them.
        const paths = recorder.requests.map((request) => new URL(request.url).pathname);
        for (const file of [/^\/$/, /^\/tarvelo-core\.[0-9a-f]{16}\.wasm$/, /^\/sw\.js$/]) {
          assert.ok(
            paths.some((path) => file.test(path)),
            String(file),
          );
        }
        for (const address of run.pageRequests)
          assert.equal(new URL(address).host, siteHost, address);

        // No cookie either way, none in the browser.
        for (const request of recorder.requests) {
          assert.equal(request.cookie, undefined, request.url);
          assert.equal(request.setCookie, undefined, request.url);
        }
        assert.deepEqual(await face.browserContext.cookies(), []);

        const stored = await face.page.evaluate(async () => ({
          cookie: document.cookie,
          local: localStorage.length,
          session: sessionStorage.length,
          databases: (await indexedDB.databases()).map((database) => database.name),
          caches: await caches.keys(),
          scriptsWithoutSource: document.querySelectorAll('script:not([src])').length,
        }));
        const worker = await readFile(resolve(siteFolder, 'sw.js'), 'utf8');
        const version = /const VERSION = '([0-9a-f]+)'/.exec(worker)[1];
        assert.deepEqual(stored, {
          cookie: '',
          local: 0,
          session: 0,
          databases: [],
          caches: [`tarvelo-${version}`],
          scriptsWithoutSource: 0,
        });
        if (name === 'chromium') {
          // Chromium also tells how much each kind of storage of the origin holds.
          const client = await face.page.createCDPSession();
          const { usageBreakdown } = await client.send('Storage.getUsageAndQuota', {
            origin: url.slice(0, -1),
          });
          const used = usageBreakdown
            .filter((entry) => entry.usage > 0)
            .map((entry) => entry.storageType);
          assert.deepEqual(
            used.filter((type) => !['cache_storage', 'service_workers'].includes(type)),
            [],
          );
        }

        assert.deepEqual(await face.page.evaluate(() => window.policyBreaches), []);
        assert.deepEqual(face.errors, []);
      } finally {
        await run.close();
      }
    });

    // The service worker keeps what the page has just fetched: on a first visit each file of the
    // site crosses the network once, the page's own address and the worker's script apart (the
    // worker asks whether the page is still the same: the answer is "not modified", no file).
    test('a first visit fetches each file once', async () => {
      const run = await openRecorded();
      const { face, recorder } = run;
      try {
        // The PNG icons are for installing the page: neither the page nor the worker asks for them.
        const files = (await readdir(siteFolder)).filter(
          (file) => file !== 'index.html' && !file.endsWith('.png'),
        );
        const version = /const VERSION = '([0-9a-f]+)'/.exec(
          await readFile(resolve(siteFolder, 'sw.js'), 'utf8'),
        )[1];
        await face.page.waitForFunction(
          async (cache, count) =>
            (await caches.has(cache)) && (await (await caches.open(cache)).keys()).length === count,
          { polling: 100, timeout: 20000 },
          `tarvelo-${version}`,
          files.length + 1, // the page, by its two addresses, and every other file but the worker
        );
        await new Promise((done) => setTimeout(done, 500));
        const bodies = {};
        for (const request of recorder.requests) {
          if (request.status !== 200) continue;
          const path = new URL(request.url).pathname;
          bodies[path] = (bodies[path] ?? 0) + 1;
        }
        const expected = Object.fromEntries([['/', 1], ...files.map((file) => [`/${file}`, 1])]);
        for (const path of Object.keys(bodies)) if (!(path in expected)) expected[path] = 0;
        // An icon the browser asks for itself (Firefox, the apple-touch-icon) comes once.
        for (const path of Object.keys(bodies))
          if (path.endsWith('.png')) expected[path] = Math.min(bodies[path], 1);
        assert.deepEqual(
          bodies,
          expected,
          recorder.requests.map((r) => `${r.status} ${r.method} ${r.url}`).join('\n'),
        );
      } finally {
        await run.close();
      }
    });

    // The checks above see what they are meant to: the policy stops an inline script and a
    // request to another host, and each breach is reported; a request to another host that
    // no policy stops reaches the recorder.
    test('the policy stops an inline script and other hosts; the recorder sees other hosts', async () => {
      const run = await openRecorded();
      const { face, recorder } = run;
      try {
        const tried = await face.page.evaluate(async () => {
          const script = document.createElement('script');
          script.textContent = 'window.inlineRan = true;';
          document.head.append(script);
          let fetched = true;
          try {
            await fetch('http://example.invalid/data');
          } catch {
            fetched = false;
          }
          const image = new Image();
          const loaded = await new Promise((done) => {
            image.onload = () => done(true);
            image.onerror = () => done(false);
            image.src = 'http://example.invalid/picture.png';
          });
          await new Promise((done) => setTimeout(done, 200));
          return {
            inlineRan: window.inlineRan === true,
            fetched,
            loaded,
            breaches: window.policyBreaches,
          };
        });
        assert.equal(tried.inlineRan, false);
        assert.equal(tried.fetched, false);
        assert.equal(tried.loaded, false);
        // Each is a breach of both policies, the page's and the server's.
        const directives = tried.breaches
          .map((breach) => breach.split(' ').slice(0, 2).join(' '))
          .sort();
        assert.deepEqual(
          directives,
          [
            'connect-src (header)',
            'connect-src (meta)',
            'img-src (header)',
            'img-src (meta)',
            'script-src-elem (header)',
            'script-src-elem (meta)',
          ],
          tried.breaches.join('\n'),
        );
        assert.ok(!recorder.requests.some((request) => request.host.startsWith('example.invalid')));

        const other = await face.browserContext.newPage();
        await other.goto('http://other.invalid/').catch(() => {});
        assert.ok(recorder.requests.some((request) => request.host === 'other.invalid'));
      } finally {
        await run.close();
      }
    });

    // Firefox on the desktop installs no web page as an application; Chromium says whether it
    // would. Its own browser contexts are private windows, in which it installs nothing, so the
    // page opens in the default one here.
    if (name === 'chromium') {
      test('Chromium finds the page installable', async () => {
        const page = await browser.newPage();
        try {
          await page.goto(url);
          await page.waitForSelector('html[data-ready]', { timeout: 15000 });
          await page.evaluate(() => navigator.serviceWorker.ready);
          const client = await page.createCDPSession();
          const manifest = await client.send('Page.getAppManifest');
          assert.deepEqual(manifest.errors, []);
          assert.equal(manifest.manifest.name, 'Tarvelo');
          assert.equal(manifest.manifest.display, 'kStandalone');
          assert.deepEqual(
            (await client.send('Page.getInstallabilityErrors')).installabilityErrors,
            [],
          );
        } finally {
          await page.close();
        }
      });
    }
  });
}
