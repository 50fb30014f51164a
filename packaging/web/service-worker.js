// Keeps the page's files, so that once visited it starts with no network. The
// cache is named by the build: a new build is a new worker, which fills a cache
// of its own, takes over from the old one and deletes the old files.
const cacheName = 'pellory-small-@PELLORY_WEB_BUILD@';
const files = ['./', @PELLORY_WEB_FILE_LIST@];

self.addEventListener('install', event => {
  // From the network, not from the browser's cache, which may hold another build's.
  const requests = files.map(file => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(cacheName).then(cache => cache.addAll(requests))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(names => Promise.all(names
    .filter(name => name.startsWith('pellory-small-') && name !== cacheName)
    .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  event.respondWith(caches.open(cacheName).then(cache => cache.match(event.request))
    .then(kept => kept ?? fetch(event.request)));
});
