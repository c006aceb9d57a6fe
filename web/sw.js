// Tarvelo's service worker: keeps the page's files, so that after one visit the page opens with
// no network. Each version of the site has a cache of its own, named by the version. A new
// version is kept only whole: every file of its list fetched and found to have the digest the
// list gives, before anything is put into its cache. It then waits until the page lets it take
// over (the page offers the user to switch) or no page of the old version is open any more;
// taking over, it removes the caches of other versions.

const VERSION = '@VERSION@'; // the site's version, written in when the site is built
const CACHE = `tarvelo-${VERSION}`;
// Every file of the version with the SHA-256 of its contents; the page is also kept as the
// site's own address.
const FILES = '@FILES@';
const PAGE = 'index.html';
// The PNG icons are for installing the page (its manifest and Apple's home screen); the page
// itself never shows them. They are kept when first asked for, checked as the rest are, rather
// than fetched by every first visit.
const onInstall = (name) => !name.endsWith('.png');

const hex = (buffer) =>
  [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, '0')).join('');

async function fetchChecked(name) {
  // A file named by its digest may come from the browser's cache; the page is checked with the
  // server (a cached page may be of an older version, whose list is not this one). A file that
  // is not the one on the list is asked of the server once more: a cache on the way may have
  // kept another.
  for (const cache of name === PAGE ? ['no-cache', 'reload'] : ['default', 'reload']) {
    // The page by the site's address, as the browser has just fetched it.
    const response = await fetch(name === PAGE ? './' : name, { cache });
    if (!response.ok) continue;
    const kept = response.clone();
    const digest = hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
    if (digest === FILES[name]) return kept;
  }
  throw new Error(`${name}: not the file of version ${VERSION}`);
}

async function keepVersion() {
  const names = Object.keys(FILES).filter(onInstall);
  const responses = await Promise.all(names.map(async (name) => [name, await fetchChecked(name)]));
  await caches.delete(CACHE); // what an earlier attempt may have left
  const cache = await caches.open(CACHE);
  try {
    for (const [name, response] of responses) {
      if (name === PAGE) await cache.put('./', response.clone());
      await cache.put(name, response);
    }
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepVersion());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => name.startsWith('tarvelo-') && name !== CACHE)
            .map((name) => caches.delete(name)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

// The page asks a worker for its version, and tells a waiting one to take over.
self.addEventListener('message', (event) => {
  if (event.data === 'version?') event.ports[0]?.postMessage(VERSION);
  else if (event.data === 'take over') self.skipWaiting();
});

// An icon of this version, fetched and checked, kept in the version's cache once it is whole.
async function keepLater(name) {
  const response = await fetchChecked(name);
  if (await caches.has(CACHE)) await (await caches.open(CACHE)).put(name, response.clone());
  return response;
}

// The page's own files from the cache; anything else, and a file not cached, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
  event.respondWith(
    caches.match(request, { cacheName: CACHE, ignoreSearch: true }).then((cached) => {
      if (cached) return cached;
      if (name in FILES && !onInstall(name)) return keepLater(name).catch(() => fetch(request));
      return fetch(request);
    }),
  );
});
