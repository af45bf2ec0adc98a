// The page's service worker: it keeps the page's files, so that after one visit the game plays
// offline. The network comes first, so a new build is taken as soon as it is served; the cache
// is named for the version, and a new version's worker removes the caches of older ones.
// Every fetch goes past the browser's HTTP cache: many static hosts send only Last-Modified,
// under which the HTTP cache counts an old file fresh for a tenth of its age, and a new
// version's cache would then keep the old version's files.
'use strict';
const kCache = 'cardvale-@PROJECT_VERSION@';
const kFiles = ['./', 'index.html', 'cardvale.js', 'cardvale.wasm', 'manifest.webmanifest',
  'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable.png'];

// The cache is filled from the network alone, so that it holds this version's files.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('cardvale-') &&
      name !== kCache).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// What the network serves is passed on and not kept: it may already be a newer version than
// this worker's, whose own worker fills its own cache. The cache serves only when offline.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request, { cache: 'no-cache' })
    .catch(() => caches.open(kCache).then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((kept) => kept || Promise.reject(new Error('offline, and not kept')))));
});
