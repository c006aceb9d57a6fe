// Offline use: after one visit the service worker holds the site's files and the page opens and
// works with the server gone; a site with a new version replaces the old cache with its own.
//
// The network goes away as it does for a user: the server stops, so every request that the
// service worker does not answer fails.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { startServer } from '../serve.mjs';
import { Face, WHITE, browserNames, launch, siteFolder } from './face.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const workerTemplate = resolve(here, '../sw.js');

// The files whose digest names a build, in the order scripts/web.sh reads them; the template of
// the service worker comes last.
const VERSIONED = [
  'index.html', 'tarvelo.css', 'layout.css', 'tarvelo.js', 'core.js', 'acts.js', 'controls.js', 'dom.js',
  'scrollbar.js', 'fit_text.js', 'picture.js', 'layout.js', 'manifest.webmanifest', 'tarvelo-core.js',
  'tarvelo-core.wasm', 'tarvelo.svg', 'tarvelo-192.png', 'tarvelo-512.png', 'tarvelo-512-maskable.png'
];

async function versionOf(folder) {
  const hash = createHash('sha256');
  for (const file of VERSIONED) hash.update(await readFile(join(folder, file)));
  hash.update(await readFile(workerTemplate));
  return hash.digest('hex').slice(0, 16);
}

async function writtenVersion(folder) {
  const worker = await readFile(join(folder, 'sw.js'), 'utf8');
  return /const VERSION = '([0-9a-f]+)'/.exec(worker)?.[1];
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// What the cache must hold: the site's address itself (its index.html) and every file of the
// site but the service worker's own script, by the digest of its contents.
async function expectedFiles(folder, url) {
  const files = {};
  for (const file of await readdir(folder)) {
    if (file !== 'sw.js') files[url + file] = sha256(await readFile(join(folder, file)));
  }
  files[url] = files[`${url}index.html`];
  return files;
}

// Another build of the site, as scripts/web.sh would make it after a change of one byte: the
// page's grey background becomes #818181.
async function changedSite() {
  const folder = await mkdtemp(join(tmpdir(), 'tarvelo-site-'));
  await cp(siteFolder, folder, { recursive: true });
  const css = await readFile(join(folder, 'tarvelo.css'), 'utf8');
  assert.ok(css.includes('background: #808080;'));
  await writeFile(join(folder, 'tarvelo.css'), css.replace('background: #808080;', 'background: #818181;'));
  const template = await readFile(workerTemplate, 'utf8');
  await writeFile(join(folder, 'sw.js'), template.replace('@VERSION@', await versionOf(folder)));
  return folder;
}

async function stop(server) {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
}

// Waits until a service worker that has finished activating controls the page and the cache
// of that name holds as many entries as expected; gives every cache's name and, for the named
// one, each entry's address with the digest of its body.
async function whenCached(page, cache, count) {
  await page.waitForFunction(
    async (name, entries) => {
      const worker = navigator.serviceWorker.controller;
      if (!worker || worker.state !== 'activated' || !(await caches.has(name))) return false;
      return (await (await caches.open(name)).keys()).length >= entries;
    },
    { polling: 100, timeout: 20000 },
    cache,
    count,
  );
  return page.evaluate(async (name) => {
    const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
    const cache = await caches.open(name);
    const files = {};
    for (const request of await cache.keys()) {
      const body = await (await cache.match(request)).arrayBuffer();
      files[request.url] = hex(await crypto.subtle.digest('SHA-256', body));
    }
    return { names: await caches.keys(), files };
  }, cache);
}

// A page of the browser context, loaded and ready, at DPR 1 on an ordinary window.
async function visit(browserContext, url, name) {
  const page = await browserContext.newPage();
  const face = new Face(page, browserContext, name);
  await face.load(url);
  return face;
}

// The page works: a typed equation converts to the right cross points, drawn in white axes.
async function convertsAsItShould(face) {
  await face.type('ABC_TXT(1)', '2');
  await face.type('ABC_TXT(2)', '4');
  await face.alt('E');
  assert.deepEqual(await face.crossPoints(), ['-1', '-0.5', '-0.25']);
  assert.ok(((await face.colours()).counts[WHITE] ?? 0) > 100, 'the axes are drawn');
}

for (const name of browserNames) {
  describe(`offline (${name})`, () => {
    let browser;
    const servers = [];
    const folders = [];
    const serve = async (folder, port = 0) => {
      const server = await startServer(folder, port);
      servers.push(server);
      return server;
    };
    before(async () => {
      browser = await launch(name);
    });
    after(async () => {
      await browser?.close();
      for (const server of servers) if (server.listening) await stop(server);
      for (const folder of folders) await rm(folder, { recursive: true, force: true });
    });

    test('the build names its cache by the digest of its files', async () => {
      const version = await versionOf(siteFolder);
      assert.equal(await writtenVersion(siteFolder), version);
    });

    test('after one visit the page opens and works with no network', async () => {
      const server = await serve(siteFolder);
      const url = `http://127.0.0.1:${server.address().port}/`;
      const browserContext = await browser.createBrowserContext();
      try {
        const first = await visit(browserContext, url, name);
        const expected = await expectedFiles(siteFolder, url);
        const cache = `tarvelo-${await writtenVersion(siteFolder)}`;
        const { names, files } = await whenCached(first.page, cache, Object.keys(expected).length);
        assert.deepEqual(names, [cache]);
        assert.deepEqual(files, expected);
        await first.page.close();

        await stop(server);
        // Nothing answers any more: a page without the service worker could not load at all.
        await assert.rejects(fetch(url));
        const offline = await visit(browserContext, url, name);
        await convertsAsItShould(offline);
        // Once more, by reloading the offline page, and by the address of index.html itself.
        await offline.page.reload();
        await offline.page.waitForSelector('html[data-ready]', { timeout: 15000 });
        assert.deepEqual(await offline.crossPoints(), ['-1', '-1', '-1']);
        await offline.page.goto(`${url}index.html`);
        await offline.page.waitForSelector('html[data-ready]', { timeout: 15000 });
        await convertsAsItShould(offline);
        assert.deepEqual(offline.errors, []);
      } finally {
        await browserContext.close();
      }
    });

    test('a new version replaces the old cache and opens offline', async () => {
      const second = await changedSite();
      folders.push(second);
      const oldCache = `tarvelo-${await writtenVersion(siteFolder)}`;
      const newCache = `tarvelo-${await writtenVersion(second)}`;
      assert.notEqual(newCache, oldCache);

      const server = await serve(siteFolder);
      const port = server.address().port;
      const url = `http://127.0.0.1:${port}/`;
      const browserContext = await browser.createBrowserContext();
      try {
        const first = await visit(browserContext, url, name);
        await whenCached(first.page, oldCache, Object.keys(await expectedFiles(siteFolder, url)).length);
        await first.page.close();

        // The new build at the same address: the next visit brings in its service worker.
        await stop(server);
        const newServer = await serve(second, port);
        const expected = await expectedFiles(second, url);
        const visitor = await visit(browserContext, url, name);
        const { names, files } = await whenCached(visitor.page, newCache, Object.keys(expected).length);
        assert.deepEqual(names, [newCache], 'the old cache is deleted');
        assert.deepEqual(files, expected);
        await visitor.page.close();

        // Offline now, the page is the new version.
        await stop(newServer);
        const offline = await visit(browserContext, url, name);
        const background = await offline.page.evaluate(() => getComputedStyle(document.body).backgroundColor);
        assert.equal(background, 'rgb(129, 129, 129)');
        await convertsAsItShould(offline);
        assert.deepEqual(offline.errors, []);
      } finally {
        await browserContext.close();
      }
    });
  });
}
