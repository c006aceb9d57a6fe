// Offline use: after one visit the service worker holds the site's files and the page opens and
// works with the server gone. A new version is kept only whole and checked, and the page then
// offers to switch to it; a version put up only in part, or mixed with files of another, is not
// kept. A reload that bypasses the cache never leads back to an older version.
//
// The network goes away as it does for a user: the server stops, so every request that the
// service worker does not answer fails.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { startServer } from '../serve.mjs';
import { assembleSite, partsOf } from '../site.mjs';
import { Face, WHITE, browserNames, launch, siteFolder } from './face.mjs';
import { PHONE_LANDSCAPE, PHONE_PORTRAIT } from './screens.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const workerTemplate = resolve(here, '../sw.js');

async function writtenVersion(folder) {
  const worker = await readFile(join(folder, 'sw.js'), 'utf8');
  return /const VERSION = '([0-9a-f]+)'/.exec(worker)?.[1];
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// What the cache must hold once a version is installed: the site's address itself (its
// index.html) and every file of the site but the service worker's own script and the PNG
// icons, which are for installing the page and are kept when first asked for, by the digest
// of its contents.
async function expectedFiles(folder, url) {
  const files = {};
  for (const file of await readdir(folder)) {
    if (file !== 'sw.js' && !file.endsWith('.png'))
      files[url + file] = sha256(await readFile(join(folder, file)));
  }
  files[url] = files[`${url}index.html`];
  return files;
}

const cssOf = async (folder) => (await readdir(folder)).find((name) => name.endsWith('.css'));

// Another build of the site, as scripts/web.sh would make it after a change of one byte: the
// page's grey background becomes #818181.
async function changedSite() {
  const folder = await mkdtemp(join(tmpdir(), 'tarvelo-site-'));
  const parts = await partsOf(siteFolder, await readFile(workerTemplate, 'utf8'));
  const css = parts.get('tarvelo.css').toString();
  assert.ok(css.includes('background: #808080;'));
  parts.set(
    'tarvelo.css',
    Buffer.from(css.replace('background: #808080;', 'background: #818181;')),
  );
  await assembleSite(parts, folder);
  return folder;
}

// The new build put up only in part: its page and worker there, its changed style sheet not.
async function halfPutUp(oldFolder, newFolder) {
  const folder = await mkdtemp(join(tmpdir(), 'tarvelo-half-'));
  await cp(oldFolder, folder, { recursive: true });
  for (const file of ['index.html', 'sw.js']) await cp(join(newFolder, file), join(folder, file));
  return folder;
}

// The new build whole, but its style sheet with the old one's contents, as a cache between the
// browser and the host might mix them.
async function mixed(oldFolder, newFolder) {
  const folder = await mkdtemp(join(tmpdir(), 'tarvelo-mixed-'));
  await cp(newFolder, folder, { recursive: true });
  await cp(join(oldFolder, await cssOf(oldFolder)), join(folder, await cssOf(newFolder)));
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
  return cached(page, cache);
}

// Every cache's name and, for the named one, each entry's address with the digest of its body;
// the PNG icons, kept when the browser first asks for them (Firefox asks for the
// apple-touch-icon at once), only where `withIcons` says so.
function cached(page, cache, withIcons = false) {
  return page.evaluate(
    async (name, icons) => {
      const hex = (buffer) =>
        [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
      const files = {};
      if (await caches.has(name)) {
        const cache = await caches.open(name);
        for (const request of await cache.keys()) {
          if (!icons && request.url.endsWith('.png')) continue;
          const body = await (await cache.match(request)).arrayBuffer();
          files[request.url] = hex(await crypto.subtle.digest('SHA-256', body));
        }
      }
      return { names: (await caches.keys()).sort(), files };
    },
    cache,
    withIcons,
  );
}

const background = (face) =>
  face.page.evaluate(() => getComputedStyle(document.body).backgroundColor);
const OLD_GREY = 'rgb(128, 128, 128)';
const NEW_GREY = 'rgb(129, 129, 129)';
const NOTICE = 'A new version of Tarvelo is ready.';

// The notice of a new version, as the user sees it, or null.
const notice = (face) =>
  face.page.evaluate(() => {
    const box = document.getElementById('update');
    return box && box.checkVisibility() ? box.innerText.replace(/\s+/g, ' ').trim() : null;
  });

// Asks the site's worker as it is now, as the browser does after a visit, and waits until
// whatever came of it has been installed or has failed.
const checkForUpdate = (face) =>
  face.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    while (registration.installing) await new Promise((done) => setTimeout(done, 100));
  });

async function ready(face) {
  await face.page.waitForSelector('html[data-ready]', { timeout: 15000 });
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

    test("every file is named by its digest, the version by the page's and the worker's", async () => {
      const version = await writtenVersion(siteFolder);
      const page = await readFile(join(siteFolder, 'index.html'), 'utf8');
      const template = await readFile(workerTemplate, 'utf8');
      assert.equal(sha256(page.replaceAll(version, '@VERSION@') + template).slice(0, 16), version);
      const worker = await readFile(join(siteFolder, 'sw.js'), 'utf8');
      const listed = JSON.parse(/const FILES = (\{[^}]*\});/.exec(worker)[1]);
      const files = (await readdir(siteFolder)).filter((file) => file !== 'sw.js');
      assert.deepEqual(Object.keys(listed).sort(), files.sort());
      for (const file of files) {
        const digest = sha256(await readFile(join(siteFolder, file)));
        assert.equal(listed[file], digest, file);
        if (file !== 'index.html')
          assert.equal(/\.([0-9a-f]{16})\.[a-z]+$/.exec(file)?.[1], digest.slice(0, 16), file);
      }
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
        // An icon, as installing the page asks for it, is kept too, whole.
        const icons = (await readdir(siteFolder)).filter((file) => file.endsWith('.png'));
        assert.ok(icons.length >= 3, `icons: ${icons}`);
        const asked = await first.page.evaluate(
          async (icon) => (await fetch(icon)).status,
          icons[0],
        );
        assert.equal(asked, 200);
        await whenCached(first.page, cache, Object.keys(expected).length + 1);
        const withIcon = (await cached(first.page, cache, true)).files;
        assert.equal(withIcon[url + icons[0]], sha256(await readFile(join(siteFolder, icons[0]))));
        await first.page.close();

        await stop(server);
        // Nothing answers any more: a page without the service worker could not load at all.
        await assert.rejects(fetch(url));
        const offline = await visit(browserContext, url, name);
        await convertsAsItShould(offline);
        assert.equal(
          await offline.page.evaluate(async (icon) => (await fetch(icon)).status, icons[0]),
          200,
        );
        // Once more, by reloading the offline page (which keeps the plane its address names),
        // and by the address of index.html itself.
        await offline.page.waitForFunction(() => location.hash.includes('&be=-0.5&'));
        await offline.page.reload();
        await ready(offline);
        assert.deepEqual(await offline.crossPoints(), ['-1', '-0.5', '-0.25']);
        await offline.page.goto(`${url}index.html`);
        await ready(offline);
        await convertsAsItShould(offline);
        assert.deepEqual(offline.errors, []);
      } finally {
        await browserContext.close();
      }
    });

    // A first visit to the old version, then the server with the new one at the same address.
    async function visitedBefore(folder) {
      const server = await serve(siteFolder);
      const port = server.address().port;
      const url = `http://127.0.0.1:${port}/`;
      const browserContext = await browser.createBrowserContext();
      const first = await visit(browserContext, url, name);
      await whenCached(
        first.page,
        `tarvelo-${await writtenVersion(siteFolder)}`,
        Object.keys(await expectedFiles(siteFolder, url)).length,
      );
      await first.page.close();
      await stop(server);
      return { browserContext, url, port, server: await serve(folder, port) };
    }

    test('a new version is offered by a notice; switching shows it, also offline', async () => {
      const second = await changedSite();
      folders.push(second);
      const oldCache = `tarvelo-${await writtenVersion(siteFolder)}`;
      const newCache = `tarvelo-${await writtenVersion(second)}`;
      assert.notEqual(newCache, oldCache);
      const { browserContext, url, server } = await visitedBefore(second);
      try {
        // The next visit is the old version, from the cache, until the new one is kept whole.
        const visitor = await visit(browserContext, url, name);
        assert.equal(await background(visitor), OLD_GREY);
        await visitor.page.waitForFunction(
          (text) => document.getElementById('update')?.innerText.includes(text),
          { polling: 100, timeout: 20000 },
          NOTICE,
        );
        assert.equal(await notice(visitor), `${NOTICE} Update Not now`);
        const expected = await expectedFiles(second, url);
        assert.deepEqual(await cached(visitor.page, newCache), {
          names: [oldCache, newCache].sort(),
          files: expected,
        });
        assert.equal(await background(visitor), OLD_GREY, 'nothing changes by itself');

        await Promise.all([visitor.page.waitForNavigation(), visitor.page.click('#update button')]);
        await ready(visitor);
        assert.equal(await background(visitor), NEW_GREY);
        assert.equal(await notice(visitor), null);
        assert.deepEqual(
          (await cached(visitor.page, newCache)).names,
          [newCache],
          'the old cache is deleted',
        );
        await convertsAsItShould(visitor);
        await visitor.page.close();

        await stop(server);
        const offline = await visit(browserContext, url, name);
        assert.equal(await background(offline), NEW_GREY);
        await convertsAsItShould(offline);
        assert.deepEqual([...visitor.errors, ...offline.errors], []);
      } finally {
        await browserContext.close();
      }
    });

    // On a phone the notice lies above the form wherever the page is scrolled: a tap on its
    // buttons reaches them and no control under them, and they are a finger's size; opened by a
    // damaged link, whose notice lasts, the link's notice takes no tap of theirs.
    test('on a phone the notice lies above the form, its buttons 44 x 44 and tapped', async () => {
      const second = await changedSite();
      folders.push(second);
      for (const window of [PHONE_PORTRAIT, PHONE_LANDSCAPE]) {
        const { browserContext, url, server } = await visitedBefore(second);
        try {
          const visitor = new Face(await browserContext.newPage(), browserContext, name);
          await visitor.load(`${url}#v=1&a=2&zz=1`, window);
          await visitor.page.waitForFunction(
            (text) => document.getElementById('update')?.innerText.includes(text),
            { polling: 100, timeout: 20000 },
            NOTICE,
          );
          const state = () =>
            visitor.page.$$eval('#form [data-name]', (all) =>
              all.map(
                (e) =>
                  `${e.dataset.name}:${e.querySelector('input')?.checked ?? ''}:${e.getAttribute('aria-valuenow') ?? ''}`,
              ),
            );
          const before = await state();
          for (const where of [0.5, 1]) {
            await visitor.page.evaluate(
              (f) => window.scrollTo(0, f * (document.documentElement.scrollHeight - innerHeight)),
              where,
            );
            const buttons = await visitor.page.$$eval('#update button, #notice-close', (all) =>
              all.map((b) => {
                const r = b.getBoundingClientRect();
                return {
                  text: b.textContent,
                  width: r.width,
                  height: r.height,
                  x: r.left + r.width / 2,
                  y: r.top + r.height / 2,
                  hit: document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === b,
                };
              }),
            );
            assert.deepEqual(
              buttons.map((b) => b.text),
              ['Close', 'Update', 'Not now'],
            );
            for (const b of buttons) {
              assert.ok(b.width >= 44 && b.height >= 44, `${b.text}: ${b.width} x ${b.height}`);
              assert.ok(b.hit, `${b.text} takes a tap, scrolled to ${where}`);
            }
            if (where === 1) await visitor.page.touchscreen.tap(buttons[2].x, buttons[2].y);
          }
          await visitor.page.waitForFunction(() => !document.getElementById('update'), {
            timeout: 3000,
          });
          assert.deepEqual(await state(), before, 'no control moved');
        } finally {
          await browserContext.close();
          await stop(server);
        }
      }
    });

    // [what is up, how it is made from the old and the new build]
    const BROKEN = [
      ['the new page and worker, the new style sheet not yet', halfPutUp],
      ['the new build with the old style sheet in place of its own', mixed],
    ];
    for (const [what, make] of BROKEN) {
      test(`${what}: the old version stays whole; the new one, once whole, never gives way to the old`, async () => {
        const second = await changedSite();
        const broken = await make(siteFolder, second);
        folders.push(second, broken);
        const oldCache = `tarvelo-${await writtenVersion(siteFolder)}`;
        const newCache = `tarvelo-${await writtenVersion(second)}`;
        let { browserContext, url, port, server } = await visitedBefore(broken);
        try {
          const visitor = await visit(browserContext, url, name);
          await checkForUpdate(visitor);
          assert.deepEqual(
            (await cached(visitor.page, oldCache)).names,
            [oldCache],
            'nothing else is kept',
          );
          assert.equal(await notice(visitor), null);
          await visitor.page.reload();
          await ready(visitor);
          assert.equal(await background(visitor), OLD_GREY);
          await convertsAsItShould(visitor);

          // The new build whole: a reload that bypasses the cache shows it, and so does every
          // reload after it, also offline. (Firefox's driver has no such reload: there the user
          // takes the notice's offer.)
          await stop(server);
          server = await serve(second, port);
          if (name === 'chromium') {
            await visitor.page.reload({ ignoreCache: true });
            await ready(visitor);
            assert.equal(await background(visitor), NEW_GREY);
            await visitor.page.waitForFunction(() => navigator.serviceWorker.controller, {
              polling: 100,
              timeout: 20000,
            });
          } else {
            await visitor.page.reload();
            await ready(visitor);
            await visitor.page.waitForFunction(
              (text) => document.getElementById('update')?.innerText.includes(text),
              { polling: 100, timeout: 20000 },
              NOTICE,
            );
            await Promise.all([
              visitor.page.waitForNavigation(),
              visitor.page.click('#update button'),
            ]);
            await ready(visitor);
            assert.equal(await background(visitor), NEW_GREY);
          }
          for (let i = 0; i < 2; i++) {
            await visitor.page.reload();
            await ready(visitor);
            assert.equal(await background(visitor), NEW_GREY, `reload ${i + 1}`);
          }
          assert.deepEqual(await cached(visitor.page, newCache), {
            names: [newCache],
            files: await expectedFiles(second, url),
          });
          await stop(server);
          await visitor.page.reload();
          await ready(visitor);
          assert.equal(await background(visitor), NEW_GREY, 'offline');
          await convertsAsItShould(visitor);
          assert.deepEqual(visitor.errors, []);
        } finally {
          await browserContext.close();
        }
      });
    }
  });
}
