// Tarvelo's service worker: keeps the page's few files, so that after one visit the page opens
// with no network. Each build has its own cache, named by the build's version; a new version
// fills a new cache and then removes the old ones.

const VERSION = '@VERSION@';  // a digest of the site's files, written in when the site is built
const CACHE = `tarvelo-${VERSION}`;
const FILES = [
  './',
  'index.html',
  'tarvelo.css',
  'layout.css',
  'tarvelo.js',
  'core.js',
  'acts.js',
  'controls.js',
  'dom.js',
  'scrollbar.js',
  'fit_text.js',
  'picture.js',
  'layout.js',
  'tarvelo-core.js',
  'tarvelo-core.wasm',
  'manifest.webmanifest',
  'tarvelo.svg',
  'tarvelo-192.png',
  'tarvelo-512.png',
  'tarvelo-512-maskable.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names.filter((name) => name.startsWith('tarvelo-') && name !== CACHE)
            .map((name) => caches.delete(name)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

// The page's own files from the cache; anything else, and a file not cached, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)),
  );
});
