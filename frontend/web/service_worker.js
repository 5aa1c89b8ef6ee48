// Keeps the build in the browser's cache so the game starts without a network. Each build has
// its own cache, named after the files' digest: a new build installs beside the old one and
// serves from the next start on, never a mix of the two builds' files.
'use strict';

var BUILD = '@TENFOLD_BUILD_ID@';
var CACHE = 'tenfold-' + BUILD;
// The fonts too: the texts are drawn with them, offline as well.
var FILES = ['./', 'index.html', 'loader_worker.js', 'tenfold.js', 'tenfold.wasm', 'atlas.png',
             'atlas.json', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
             'icon-maskable-512.png']
  .concat('@TENFOLD_FONTS@'.split(' ').filter(Boolean));

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    // Straight from the server: an HTTP cache could hand back the build before this one.
    return cache.addAll(FILES.map(function(file) { return new Request(file, {cache: 'reload'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

// The pages already open keep the files they loaded; the old builds' caches go.
self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf('tenfold-') === 0 && name !== CACHE;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// The build's files from this build's cache; anything else (a leaderboard server, remote
// settings) goes to the network untouched. The page's own address may carry parameters.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var navigation = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(navigation ? './' : request, {ignoreSearch: navigation})
      .then(function(hit) { return hit || fetch(request); });
  }));
});
