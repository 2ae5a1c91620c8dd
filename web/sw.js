// The page's worker: keeps every file of this build, so that after one visit the page opens
// and shows files with no network. The cache is named after the build (a hash of its files),
// so a new build's worker fills a cache of its own and drops the old one once it runs.
// The build writes the name and the list in (src/web/WriteWorker.cmake); this is its template.
'use strict';

const CACHE = 'tallyscope-@BUILD_HASH@';
const FILES = [@BUILD_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('tallyscope-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// This build's files from the cache, anything else from the network. The page itself is the
// same whatever its query (?mek=) and for the folder's own address.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const page = request.mode === 'navigate' &&
               (url.pathname === scope.pathname || url.pathname === `${scope.pathname}index.html`);
  const cached = page ? caches.match(new URL('index.html', scope), {cacheName: CACHE})
                      : caches.match(request, {cacheName: CACHE});
  event.respondWith(cached.then((response) => response || fetch(request)));
});
