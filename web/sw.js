// The page's service worker: keeps the page's files so that it opens offline
// once visited. The files have content hashes in their names and never
// change; the page itself (index.html) is asked for from the network first
// and taken from the copy when there is none.
"use strict";

const version = "@VERSION@";
const files = ["@FILES@"];
const cacheName = "tezgah-" + version;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(["./", ...files]))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("tezgah-") && n !== cacheName)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(cacheName).then((cache) => cache.put("./", copy));
      }
      return response;
    }).catch(() => caches.open(cacheName).then((cache) => cache.match("./"))));
    return;
  }
  event.respondWith(caches.open(cacheName).then((cache) => cache.match(request, { ignoreSearch: true })
    .then((kept) => kept || fetch(request))));
});
