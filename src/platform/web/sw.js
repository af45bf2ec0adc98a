// The page's service worker: it keeps the page's files, so that after one visit the game plays
// offline. The network comes first, so a new build is taken as soon as it is served; the cache
// is named for the version, and a new version's worker removes the caches of older ones.
'use strict';
const kCache = 'cardvale-@PROJECT_VERSION@';
const kFiles = ['./', 'index.html', 'cardvale.js', 'cardvale.wasm', 'manifest.webmanifest',
  'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('cardvale-') &&
      name !== kCache).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(kCache).then((cache) => cache.put(request, copy)));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept ||
    Promise.reject(new Error('offline, and not kept')))));
});
