// node web/sizes.mjs DIR: the download of the built web game in DIR, file by file, as sent
// uncompressed, gzip-compressed and brotli-compressed (the best level of each), in KiB.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const dir = process.argv[2];
if (!dir) {
  console.error('usage: node web/sizes.mjs DIR');
  process.exit(2);
}
const page = /\.(html|js|mjs|wasm|data)$/;
const files = [];
const walk = (folder) => {
  for (const name of readdirSync(folder)) {
    const file = path.join(folder, name);
    if (statSync(file).isDirectory()) {
      if (name !== 'CMakeFiles' && name !== 'browser-test') walk(file);
    } else if (page.test(name)) {
      files.push(file);
    }
  }
};
walk(dir);
const kib = (n) => (n / 1024).toFixed(1).padStart(9);
const total = [0, 0, 0];
console.log('     KiB      gzip    brotli  file');
for (const file of files.sort()) {
  const bytes = readFileSync(file);
  const sizes = [
    bytes.length,
    gzipSync(bytes, { level: 9 }).length,
    brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  ];
  sizes.forEach((n, i) => (total[i] += n));
  console.log(sizes.map(kib).join(' ') + '  ' + path.relative(dir, file));
}
console.log(total.map(kib).join(' ') + '  all');
