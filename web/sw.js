// The web game's service worker. web/stamp.mjs writes the build's manifest in place of the name
// below ({"version", "files": {FILE: sha-256}}), so each build is a new worker. It keeps every
// file of its build in a cache named after the build, each checked against its hash (a cache
// holds one build whole, never a mix of two), and answers the page from that cache, so after one
// visit the game loads and plays with no network. A new build installs beside the old one and
// waits; the page asks it to take over at a start when the game has no other tab open.
const build = self.curbsideBuild;
const cacheName = 'curbside-' + build.version;
const scope = new URL(self.registration.scope);

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

// The file's answer as kept: its bytes (already decoded) and the headers the page relies on.
async function fetchChecked(file, hash) {
  const response = await fetch(new URL(file, scope), { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  const bytes = await response.arrayBuffer();
  const digest = hex(await crypto.subtle.digest('SHA-256', bytes));
  if (digest !== hash) throw new Error(`${file} is not the file of build ${build.version}`);
  const headers = new Headers();
  for (const name of ['Content-Type', 'Cross-Origin-Opener-Policy', 'Cross-Origin-Embedder-Policy']) {
    if (response.headers.has(name)) headers.set(name, response.headers.get(name));
  }
  headers.set('Content-Length', String(bytes.byteLength));
  return new Response(bytes, { status: 200, headers });
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const answers = await Promise.all(Object.entries(build.files).map(async ([file, hash]) => [file, await fetchChecked(file, hash)]));
    // Stored only once every file is in: a failed install leaves no half-filled cache.
    const cache = await caches.open(cacheName);
    await Promise.all(answers.map(([file, answer]) => cache.put(new URL(file, scope), answer)));
  })().catch(async (error) => {
    await caches.delete(cacheName);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  // The caches of other builds go once this one is in charge.
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('curbside-') && name !== cacheName).map((name) => caches.delete(name)))));
});

self.addEventListener('message', (event) => {
  if (event.data !== 'take-over') return;
  const reply = event.ports[0];
  event.waitUntil(self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((windows) => {
    // With a second tab open, that tab could be half-way through loading the old build.
    if (windows.length > 1) {
      reply?.postMessage('busy');
      return undefined;
    }
    reply?.postMessage('taking-over');
    // The registration's pages move to this worker once it is active (controllerchange).
    return self.skipWaiting();
  }));
});

// The build's file at an address of the scope ("" and "?level=..." are the page), or null.
function buildFile(url) {
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.hasOwn(build.files, file) ? file : null;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const file = buildFile(new URL(event.request.url));
  if (!file) return;
  event.respondWith(caches.open(cacheName).then((cache) => cache.match(new URL(file, scope)))
    .then((kept) => kept || fetch(event.request)));
});
