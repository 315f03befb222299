// The local server (web/serve.mjs) on a small build folder of its own: it serves the page's
// listed files only, answers bad addresses with 400 and goes on, follows no symlink out of its
// folder, and sends brotli or gzip with validators that make a repeat visit cost no body.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync } from 'node:zlib';

import { serve } from '../../web/serve.mjs';

let folder;
let server;

const page = '<!doctype html><title>page</title>' + 'x'.repeat(2000);

before(async () => {
  folder = mkdtempSync(path.join(os.tmpdir(), 'curbside-serve-'));
  const build = path.join(folder, 'build');
  mkdirSync(path.join(build, 'recast'), { recursive: true });
  writeFileSync(path.join(folder, 'secret.txt'), 'outside');
  writeFileSync(path.join(build, 'index.html'), page);
  writeFileSync(path.join(build, 'index.html.br'), brotliCompressSync(page));
  writeFileSync(path.join(build, 'recast', 'core.mjs'), 'export {};');
  writeFileSync(path.join(build, 'sw.js'), '// worker');
  writeFileSync(path.join(build, 'editor.html'), '<!doctype html>');
  writeFileSync(path.join(build, 'Makefile'), 'all:');
  symlinkSync(path.join(folder, 'secret.txt'), path.join(build, 'linked.txt'));
  writeFileSync(path.join(build, 'build.json'),
                JSON.stringify({ version: '1', files: { 'index.html': '', 'recast/core.mjs': '', 'linked.txt': '' },
                                 served: ['editor.html'] }));
  server = await serve(build);
});

after(() => {
  server?.close();
  rmSync(folder, { recursive: true, force: true });
});

// One raw request (the path sent as written, not normalised); resolves with status, headers, body.
function get(rawPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const call = request({ host: '127.0.0.1', port: server.address().port, path: rawPath, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    call.on('error', reject);
    call.end();
  });
}

test('only the listed files of the pages, the worker and the manifest are served', async () => {
  const cases = [
    ['/', 200], ['/index.html', 200], ['/recast/core.mjs', 200], ['/sw.js', 200], ['/build.json', 200],
    ['/editor.html', 200],
    ['/Makefile', 404], ['/index.html.br', 404], ['/CMakeFiles/x', 404], ['/../secret.txt', 404],
    ['/%2e%2e/secret.txt', 404], ['/recast/../Makefile', 404],
    // Listed, but a symlink out of the folder.
    ['/linked.txt', 404],
  ];
  for (const [address, status] of cases) assert.equal((await get(address)).status, status, address);
});

test('a path that is not valid percent-encoding is a 400, and the server goes on', async () => {
  for (const address of ['/%', '/%E0%A4%A', '/%ZZ']) assert.equal((await get(address)).status, 400, address);
  assert.equal((await get('/index.html')).status, 200);
});

test('brotli where the browser takes it, gzip else, and a repeat visit with the validator costs no body', async () => {
  const br = await get('/index.html', { 'accept-encoding': 'gzip, deflate, br' });
  assert.equal(br.headers['content-encoding'], 'br');
  assert.equal(brotliDecompressSync(br.body).toString(), page);
  assert.equal(Number(br.headers['x-content-length']), page.length);

  const gzip = await get('/index.html', { 'accept-encoding': 'gzip' });
  assert.equal(gzip.headers['content-encoding'], 'gzip');
  assert.equal(gunzipSync(gzip.body).toString(), page);
  assert.notEqual(gzip.headers.etag, br.headers.etag, 'each encoding has its own tag');

  const again = await get('/index.html', { 'accept-encoding': 'br', 'if-none-match': br.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const since = await get('/index.html', { 'if-modified-since': br.headers['last-modified'] });
  assert.equal(since.status, 304);

  // A .br older than its file belongs to an earlier build: the file goes out gzipped.
  const old = new Date(Date.now() - 60_000);
  utimesSync(path.join(folder, 'build', 'index.html.br'), old, old);
  const stale = await get('/index.html', { 'accept-encoding': 'br, gzip' });
  assert.equal(stale.headers['content-encoding'], 'gzip');
});
