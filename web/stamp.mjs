// node web/stamp.mjs OUT LIST WORKER: stamps the web build in OUT after it is built. From LIST
// (web/page-files.txt: the pages' files, one a line, relative to OUT, in sections such as [game])
// it writes
// - OUT/build.json: {"version", "files": {FILE: sha-256 of its bytes}, "served": [FILE...]}, where
//   "files" are the game's ([game], kept offline) and "served" the other sections' (served
//   only); the version is a hash of the game's files, so every change of one is a new version;
// - OUT/sw.js: the service worker WORKER (web/sw.js) with that manifest written into it, so a new
//   build is a new worker script, which is how the browser learns of it;
// - FILE.br beside every file that compresses (brotli at its best level), for the local server.
// Files are only written when their content changes, so unchanged files keep their validators.
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import { brotliCompress, constants } from 'node:zlib';

const compress = promisify(brotliCompress);
const compressible = /\.(html|js|mjs|wasm|data|json|webmanifest)$/;
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The files named by the list, by section ({game: [...], editor: [...]}): blank lines and '#'
// comments skipped; each must be a plain relative path of a regular file in `out`.
export function listedFiles(listFile, out) {
  const sections = {};
  const files = [];
  const errors = [];
  let section = null;
  readFileSync(listFile, 'utf8').split('\n').forEach((raw, index) => {
    const line = raw.trim();
    if (!line || line.startsWith('#')) return;
    const where = `${listFile}:${index + 1}`;
    const header = /^\[([a-z][a-z0-9-]*)\]$/.exec(line);
    if (header) {
      section = header[1];
      sections[section] = sections[section] || [];
      return;
    }
    if (!section) {
      errors.push(`${where}: '${line}' comes before any section such as [game]`);
      return;
    }
    const normal = path.posix.normalize(line);
    if (normal !== line || path.posix.isAbsolute(line) || line.startsWith('../')) {
      errors.push(`${where}: '${line}' is not a plain path inside the build folder`);
    } else if (!existsSync(path.join(out, line)) || !statSync(path.join(out, line)).isFile()) {
      errors.push(`${where}: '${line}' is not a file of ${out}`);
    } else if (files.includes(line)) {
      errors.push(`${where}: '${line}' is listed twice`);
    } else {
      files.push(line);
      sections[section].push(line);
    }
  });
  if (!sections.game) errors.push(`${listFile}: no [game] section`);
  return { sections, errors };
}

function writeIfChanged(file, content) {
  if (existsSync(file) && readFileSync(file).equals(Buffer.from(content))) return false;
  writeFileSync(file, content);
  return true;
}

export async function stamp(out, listFile, workerFile) {
  const { sections, errors } = listedFiles(listFile, out);
  if (errors.length) throw new Error(errors.join('\n'));
  const hashes = {};
  for (const file of sections.game) hashes[file] = sha256(readFileSync(path.join(out, file)));
  const version = sha256(JSON.stringify(hashes)).slice(0, 16);
  const served = Object.entries(sections).filter(([name]) => name !== 'game').flatMap(([, list]) => list);
  const manifest = { version, files: hashes, served };
  const files = [...sections.game, ...served];
  writeIfChanged(path.join(out, 'build.json'), JSON.stringify(manifest, null, 1) + '\n');
  const worker = readFileSync(workerFile, 'utf8').replace('self.curbsideBuild', JSON.stringify(manifest));
  writeIfChanged(path.join(out, 'sw.js'), worker);
  // Compressed beside each file; a .br newer than its file is taken as its match.
  await Promise.all([...files, 'sw.js', 'build.json'].filter((file) => compressible.test(file)).map(async (file) => {
    const source = path.join(out, file);
    const target = source + '.br';
    if (existsSync(target) && statSync(target).mtimeMs >= statSync(source).mtimeMs) return;
    const bytes = readFileSync(source);
    writeFileSync(target, await compress(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }));
  }));
  return manifest;
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const [out, listFile, workerFile] = process.argv.slice(2);
  if (!workerFile) {
    console.error('usage: node web/stamp.mjs OUT LIST WORKER');
    process.exit(2);
  }
  try {
    const { version } = await stamp(out, listFile, workerFile);
    console.log(`web build ${version}`);
  } catch (error) {
    console.error(`stamp: ${error.message}`);
    process.exit(1);
  }
}
