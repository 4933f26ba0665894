// Keeps every file of one build of the site, so that after the first visit the page opens
// and rolls with no network. The build fills in its name (from the files' contents) and
// the list of files.
const BUILD = "@CACHE@";
const FILES = ["@FILES@"];

// Other apps, and other copies of Quendrel in other folders, may share this origin and
// its caches: ours are named after the folder the worker serves, and only those are ever
// deleted.
const SCOPE = self.registration.scope;
const OURS = `quendrel ${SCOPE} `;
const CACHE = OURS + BUILD;
// The name earlier builds gave their cache, before it named the folder.
const EARLIER = /^quendrel-[0-9][0-9.]*-[0-9a-f]{12}$/;
const URLS = new Map(FILES.map((file) => [new URL(file, SCOPE).href, file]));

// A file from the network itself, never from the HTTP cache: a host may let files be
// cached for minutes or hours, and a build's cache must hold that build's files.
async function fresh(file) {
  const response = await fetch(new URL(file, SCOPE), { cache: "reload" });
  if (!response.ok) throw new Error(`${file}: the server answered ${response.status}`);
  return response;
}

// A build is taken whole or not at all: a file that does not arrive, or a module that
// does not compile (a deploy cut short), fails the install, and the working version
// stays, with its cache.
self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const responses = await Promise.all(FILES.map(fresh));
      for (const [i, file] of FILES.entries()) {
        if (file.endsWith(".wasm")) {
          const bytes = await responses[i].clone().arrayBuffer();
          if (!WebAssembly.validate(bytes)) throw new Error(`${file} is damaged`);
        }
      }
      try {
        const cache = await caches.open(CACHE);
        await Promise.all(FILES.map((file, i) => cache.put(file, responses[i])));
      } catch (error) {
        await caches.delete(CACHE);
        throw error;
      }
    })(),
  );
});

// The page asks for the new version when the game master says so: a page never changes
// under its feet.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      const names = await caches.keys();
      const old = names.filter((n) => (n.startsWith(OURS) && n !== CACHE) || EARLIER.test(n));
      await Promise.all(old.map((name) => caches.delete(name)));
      await self.clients.claim();
    })(),
  );
});

// The cache first: the files of one build belong together. A page is the page, whatever
// its query. A file of the build missing from the cache (a browser may drop entries) is
// fetched anew and kept again.
async function answer(request) {
  const file = request.mode === "navigate" ? "./" : URLS.get(request.url.split("?")[0]);
  const cache = await caches.open(CACHE);
  const cached = await cache.match(file ?? request, { ignoreSearch: true });
  if (cached && request.mode === "navigate") return withoutPreloads(cached);
  if (cached) return cached;
  if (file === undefined) return fetch(request);
  const response = await fetch(new URL(file, SCOPE), { cache: "reload" });
  if (response.ok) await cache.put(file, response.clone());
  return response;
}

// The page from this cache has its files at hand: what it preloads for a first visit
// would only compete with painting the encounter kept on the device (boot.js), which
// starts the module after that frame.
async function withoutPreloads(page) {
  const text = (await page.text()).replace(/<link rel="(?:module)?preload"[^>]*>\n?/g, "");
  const headers = new Headers(page.headers);
  headers.delete("Content-Length");
  headers.delete("Content-Encoding");
  return new Response(text, { status: page.status, statusText: page.statusText, headers });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
