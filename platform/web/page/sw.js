// The offline copy: the page's files are kept at install, so a second visit starts without the
// network; music is kept as it is first fetched. A new build (a new list) replaces the old copy.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'talvenor-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request).then((hit) => {
    if (hit) return hit;
    return fetch(request).then((response) => {
      if (response.ok && new URL(request.url).pathname.includes('/music/'))
        cache.put(request, response.clone());
      return response;
    });
  })));
});
