// node web/serve.mjs DIR [PORT]: serves the built web game in DIR on 127.0.0.1 and prints its
// address (PORT 0, the default, takes any free port).
//
// Only the pages' own files are served: those the build's manifest (DIR/build.json, written by
// web/stamp.mjs from web/page-files.txt) names, its service worker and the manifest itself; never
// the rest of the build folder, and never a file whose real path leads out of DIR. Each answer
// carries validators (ETag, Last-Modified), so a repeat visit downloads only what changed, and is
// sent brotli-compressed (the build's .br beside the file) or gzipped where the browser takes it.
import { createReadStream, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createGzip } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Files beside the listed ones that the server answers too.
const manifestFile = 'build.json';
const workerFile = 'sw.js';

// The page's files of `root` by their address path ("/index.html"), read from its manifest at
// every request, so a new build is served without a restart.
async function pageFiles(root) {
  const manifest = JSON.parse(await fs.readFile(path.join(root, manifestFile), 'utf8'));
  return new Set([...Object.keys(manifest.files), ...(manifest.served || []), manifestFile, workerFile].map((file) => '/' + file));
}

// The address path of a request ("/" is the page), or null when it is not valid percent-encoding.
function requestPath(url) {
  try {
    const pathname = decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname);
    return pathname.endsWith('/') ? pathname + 'index.html' : pathname;
  } catch {
    return null;
  }
}

// The real path of `file`, when it is a regular file whose real path lies inside `root` (which is
// real already); else null.
async function fileInside(root, file) {
  try {
    const real = await fs.realpath(file);
    if (!real.startsWith(root + path.sep)) return null;
    const stat = await fs.stat(real);
    return stat.isFile() ? { file: real, stat } : null;
  } catch {
    return null;
  }
}

// An ETag of the file's size and time of change, marked with the encoding sent: a change of either
// makes a new tag.
const entityTag = (stat, encoding) => `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;

function notModified(request, tag, stat) {
  const match = request.headers['if-none-match'];
  if (match) return match.split(',').some((t) => t.trim().replace(/^W\//, '') === tag);
  const since = Date.parse(request.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since;
}

async function answer(root, request, response) {
  const relative = requestPath(request.url);
  if (relative === null) {
    response.writeHead(400).end();
    return;
  }
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const listed = await pageFiles(root).catch(() => new Set());
  const found = listed.has(relative) ? await fileInside(root, path.join(root, relative)) : null;
  if (!found) {
    response.writeHead(404).end();
    return;
  }
  const { file, stat } = found;
  const accepted = request.headers['accept-encoding'] || '';
  const brotli = /\bbr\b/.test(accepted) ? await fileInside(root, file + '.br') : null;
  // A .br older than its file is of an earlier build.
  const encoding = brotli && brotli.stat.mtimeMs >= stat.mtimeMs ? 'br' : /\bgzip\b/.test(accepted) ? 'gzip' : null;
  const tag = entityTag(stat, encoding);
  const headers = {
    'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    // Stored, but asked again at every use: the answer is a 304 without a body when unchanged.
    'Cache-Control': 'no-cache',
    ETag: tag,
    'Last-Modified': new Date(stat.mtimeMs).toUTCString(),
    Vary: 'Accept-Encoding',
    // Cross-origin isolated (the page loads nothing from elsewhere), so the page's clock is
    // fine enough to time the calls of one frame: 5 µs instead of 100.
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
  };
  if (relative === '/' + workerFile) headers['Service-Worker-Allowed'] = '/';
  if (notModified(request, tag, stat)) {
    response.writeHead(304, headers).end();
    return;
  }
  const head = request.method === 'HEAD';
  if (encoding === 'br') {
    // The size before compression, so the page's loading bar knows how far it has come.
    response.writeHead(200, { ...headers, 'Content-Encoding': 'br', 'Content-Length': brotli.stat.size,
                              'X-Content-Length': stat.size });
    if (head) response.end(); else createReadStream(brotli.file).pipe(response);
  } else if (encoding === 'gzip') {
    response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'X-Content-Length': stat.size });
    if (head) response.end(); else createReadStream(file).pipe(createGzip()).pipe(response);
  } else {
    response.writeHead(200, { ...headers, 'Content-Length': stat.size });
    if (head) response.end(); else createReadStream(file).pipe(response);
  }
}

// Starts serving `dir`; resolves with the server once it listens. `onRequest`, when given, sees
// every request's address path and its response first (the browser test counts what reaches the
// network, web/measure.mjs what is sent).
export async function serve(dir, port = 0, onRequest = null) {
  const root = await fs.realpath(path.resolve(dir));
  const server = createServer((request, response) => {
    onRequest?.(request.url, response);
    answer(root, request, response).catch((error) => {
      console.error('serve:', error);
      if (!response.headersSent) response.writeHead(500);
      response.end();
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

export function address(server) {
  return `http://127.0.0.1:${server.address().port}/`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node web/serve.mjs DIR [PORT]');
    process.exit(2);
  }
  try {
    await fs.access(path.join(dir, manifestFile));
  } catch {
    console.error(`serve: ${path.join(dir, manifestFile)} is missing: build the web game first (scripts/web --build-only)`);
    process.exit(1);
  }
  const server = await serve(dir, Number(port || 0));
  console.log(`Curbside is served at ${address(server)} (Ctrl+C stops it)`);
}
