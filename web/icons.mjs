// node web/icons.mjs SCENE OUT: draws the home-screen icons of the web game into OUT (PNG): a bus
// at the kerb with three passengers in the colours of the game's resource table (SCENE, the
// levels' scene.json), on the loading screen's ground. Sizes: 192 and 512 (Android), 512 maskable
// (the picture inside the middle 80%), 180 (iOS home screen) and 32 (the tab).
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { deflateSync } from 'node:zlib';

const ground = [0x1d, 0x27, 0x33];
const bus = [0xf2, 0xb6, 0x32];
const glass = [0x34, 0x46, 0x5a];
const tyre = [0x14, 0x1a, 0x22];

// The passengers' colours, from the scene's resource table (pink, blue, teal).
function passengerColours(sceneFile) {
  const colours = {};
  const visit = (node) => {
    if (Array.isArray(node)) node.forEach(visit);
    else if (node && typeof node === 'object') {
      if (typeof node.ItemType === 'string' && node.Material_Customer?.Color) {
        colours[node.ItemType] = node.Material_Customer.Color.slice(0, 3).map((c) => Math.round(c * 255));
      }
      Object.values(node).forEach(visit);
    }
  };
  visit(JSON.parse(readFileSync(sceneFile, 'utf8')));
  const wanted = ['Color1_Pink', 'Color2_Blue', 'Color6_X'];
  const missing = wanted.filter((name) => !colours[name]);
  if (missing.length) throw new Error(`${sceneFile}: no Material_Customer colour for ${missing.join(', ')}`);
  return wanted.map((name) => colours[name]);
}

// Signed distance (in units of the icon's side) to a rounded box centred at (cx, cy).
function roundedBox(x, y, cx, cy, halfWidth, halfHeight, radius) {
  const dx = Math.abs(x - cx) - halfWidth + radius;
  const dy = Math.abs(y - cy) - halfHeight + radius;
  return Math.hypot(Math.max(dx, 0), Math.max(dy, 0)) + Math.min(Math.max(dx, dy), 0) - radius;
}

// The picture, in a unit square (0..1, y down): the shapes from back to front, each a distance
// function and a colour.
function picture(passengers) {
  const shapes = [
    [(x, y) => roundedBox(x, y, 0.5, 0.42, 0.34, 0.17, 0.06), bus],
    ...[0.26, 0.42, 0.58].map((cx) => [(x, y) => roundedBox(x, y, cx, 0.37, 0.065, 0.06, 0.02), glass]),
    [(x, y) => roundedBox(x, y, 0.75, 0.4, 0.06, 0.11, 0.02), glass],
    ...[0.3, 0.7].map((cx) => [(x, y) => Math.hypot(x - cx, y - 0.59) - 0.06, tyre]),
  ];
  passengers.forEach((colour, i) => {
    const cx = 0.3 + i * 0.2;
    shapes.push([(x, y) => Math.hypot(x - cx, y - 0.7) - 0.045, colour]);
    shapes.push([(x, y) => roundedBox(x, y, cx, 0.8, 0.055, 0.06, 0.04), colour]);
  });
  return shapes;
}

// RGBA pixels of the icon at `size`; the picture fills `scale` of it (0.8 for a maskable icon).
// Each shape covers a pixel by its distance from the pixel's centre, which smooths its edge.
function draw(size, shapes, scale) {
  const pixels = Buffer.alloc(size * size * 4);
  const pixelsPerUnit = size * scale;
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      const x = ((px + 0.5) / size - 0.5) / scale + 0.5;
      const y = ((py + 0.5) / size - 0.5) / scale + 0.5;
      const colour = [...ground];
      for (const [distance, fill] of shapes) {
        const cover = Math.min(1, Math.max(0, 0.5 - distance(x, y) * pixelsPerUnit));
        if (cover > 0) for (let c = 0; c < 3; ++c) colour[c] += (fill[c] - colour[c]) * cover;
      }
      const at = (py * size + px) * 4;
      for (let c = 0; c < 3; ++c) pixels[at + c] = Math.round(colour[c]);
      pixels[at + 3] = 255;
    }
  }
  return pixels;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

function png(size, pixels) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);  // 8 bits, RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) pixels.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                        chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

export const icons = [
  { file: 'icon-192.png', size: 192, scale: 1 },
  { file: 'icon-512.png', size: 512, scale: 1 },
  { file: 'icon-maskable-512.png', size: 512, scale: 0.8 },
  { file: 'apple-touch-icon.png', size: 180, scale: 0.9 },
  { file: 'favicon-32.png', size: 32, scale: 1.15 },
];

const [sceneFile, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node web/icons.mjs SCENE OUT');
  process.exit(2);
}
try {
  const shapes = picture(passengerColours(sceneFile));
  mkdirSync(out, { recursive: true });
  for (const { file, size, scale } of icons) {
    const bytes = png(size, draw(size, shapes, scale));
    const target = path.join(out, file);
    // Unchanged icons keep their time, so the page's validators stay.
    if (!existsSync(target) || !readFileSync(target).equals(bytes)) writeFileSync(target, bytes);
  }
} catch (error) {
  console.error(`icons: ${error.message}`);
  process.exit(1);
}
