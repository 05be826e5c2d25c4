// The page's files for use without a network. The files of one version
// of the page are cached when it is first opened, and it then starts from
// the cache; a new version is fetched and cached beside it while the old
// one runs, and takes over only once every tab of the old one has closed,
// at the next start. The picture folder is the browser's storage, not
// this cache. scripts/web --bundle writes the version in.
'use strict';

var VERSION = 'development';
var CACHE = 'pixmora-' + VERSION;
// What the editor needs to start; the PNG converter is cached when the
// page first loads it.
var FILES = ['./', 'index.html', 'page.js', 'pixmora.js', 'pixmora.wasm', 'manifest.webmanifest',
             'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(FILES); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(keys) {
    return Promise.all(keys.filter(function(key) {
      return key.indexOf('pixmora-') === 0 && key !== CACHE;
    }).map(function(key) { return caches.delete(key); }));
  }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(request, {ignoreSearch: true}).then(function(cached) {
      if (cached) return cached;
      return fetch(request).then(function(response) {
        if (response.ok) cache.put(request, response.clone());
        return response;
      });
    });
  }));
});
