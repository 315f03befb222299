// node web/serve.mjs DIR [PORT]: serves the built web game in DIR on 127.0.0.1 and prints its
// address (PORT 0, the default, takes any free port). Only files inside DIR are served, gzipped
// for browsers that take it.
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
  '.png': 'image/png',
};

// Starts serving `dir`; resolves with the server once it listens.
export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let relative = decodeURIComponent(url.pathname);
    if (relative.endsWith('/')) relative += 'index.html';
    const file = path.resolve(root, '.' + relative);
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const stat = await fs.stat(file);
      if (!stat.isFile()) throw new Error('not a file');
      const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        // Cross-origin isolated (the page loads nothing from elsewhere), so the page's clock is
        // fine enough to time the calls of one frame: 5 µs instead of 100.
        'Cross-Origin-Opener-Policy': 'same-origin',
        'Cross-Origin-Embedder-Policy': 'require-corp',
      };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        // The size before compression, so the page's loading bar knows how far it has come.
        response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'X-Content-Length': stat.size });
        createReadStream(file).pipe(createGzip()).pipe(response);
      } else {
        response.writeHead(200, { ...headers, 'Content-Length': stat.size });
        createReadStream(file).pipe(response);
      }
    } catch {
      response.writeHead(404).end();
    }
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
  const server = await serve(dir, Number(port || 0));
  console.log(`Curbside is served at ${address(server)} (Ctrl+C stops it)`);
}
