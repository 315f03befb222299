// The level editor's board, drawn as the game shows it from above: stacks of four passengers in
// their colour from the game's resource table (levels/scene.json) with the colour's symbol, the
// front row next to the dock and the road, blocked cells crossed, exits with their arrow, holes
// as bare floor. Supply stacks, which the game keeps off the screen, are drawn faded. Findings of
// the check are drawn on their cells (a whole row's on the row).
import { cellOf } from './editor-level.mjs';

const SVG = 'http://www.w3.org/2000/svg';
export const CELL = 56;  // [Units: px of the drawing] one grid cell
const DOCK = 70;          // the dock and road drawn under the front row

const look = {
  floor: '#b8c4b6', tile: '#dfe3e6', frontTile: '#eef0f2', edge: '#9aa3ab', unset: '#a7b0b8',
  blocked: '#7f878f', cross: '#f2c230', exit: '#8fd88f', road: '#3a4047', slot: '#f2c230',
};

// Symbol outlines in a unit box centred on 0 (the shapes of the game's "Symbols" setting).
const symbols = {
  'Symbol.Circle': () => el('circle', { r: 0.8 }),
  'Symbol.Square': () => el('rect', { x: -0.7, y: -0.7, width: 1.4, height: 1.4 }),
  'Symbol.Triangle': () => el('polygon', { points: '0,-0.85 0.8,0.7 -0.8,0.7' }),
  'Symbol.Plus': () => el('polygon', { points: '-0.3,-0.85 0.3,-0.85 0.3,-0.3 0.85,-0.3 0.85,0.3 0.3,0.3 0.3,0.85 -0.3,0.85 -0.3,0.3 -0.85,0.3 -0.85,-0.3 -0.3,-0.3' }),
  'Symbol.Diamond': () => el('polygon', { points: '0,-0.9 0.75,0 0,0.9 -0.75,0' }),
  'Symbol.Star': () => el('polygon', { points: starPoints() }),
};

function starPoints() {
  const points = [];
  for (let i = 0; i < 10; ++i) {
    const r = i % 2 === 0 ? 0.9 : 0.38;
    const a = -Math.PI / 2 + (i * Math.PI) / 5;
    points.push(`${(r * Math.cos(a)).toFixed(3)},${(r * Math.sin(a)).toFixed(3)}`);
  }
  return points.join(' ');
}

function el(name, attributes = {}, children = []) {
  const node = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes)) node.setAttribute(k, String(v));
  for (const child of children) node.append(child);
  return node;
}

// The colours and symbols of the game's resource table, by digit (1 .. 6).
export function paletteOf(sceneJson, colorNames) {
  const palette = {};
  const visit = (node) => {
    if (Array.isArray(node)) node.forEach(visit);
    else if (node && typeof node === 'object') {
      if (node.type === 'ResourceManager' && Array.isArray(node.ItemList)) {
        for (const item of node.ItemList) {
          const digit = colorNames.indexOf(item.ItemType) + 1;
          if (digit < 1) continue;
          const [r, g, b] = item.Material_Customer.Color;
          const css = `rgb(${Math.round(r * 255)}, ${Math.round(g * 255)}, ${Math.round(b * 255)})`;
          palette[digit] = { name: item.ItemType, color: css, symbol: item.Symbol };
        }
      } else Object.values(node).forEach(visit);
    }
  };
  visit(sceneJson);
  return palette;
}

function symbolAt(palette, digit, cx, cy, size) {
  const make = palette[digit] && symbols[palette[digit].symbol];
  if (!make) return null;
  const shape = make();
  shape.setAttribute('fill', '#ffffff');
  shape.setAttribute('stroke', '#1d2733');
  shape.setAttribute('stroke-width', 0.18);
  return el('g', { transform: `translate(${cx} ${cy}) scale(${size})` }, [shape]);
}

// `dealt`: the colour digit the set-up deals this stack when the file fixes none (0: unknown).
function stackCell(cell, palette, front, dealt) {
  const parts = [el('rect', { x: 2, y: 2, width: CELL - 4, height: CELL - 4, rx: 7,
                              fill: front ? look.frontTile : look.tile, stroke: look.edge })];
  if (front) parts.push(el('rect', { x: 6, y: CELL - 8, width: CELL - 12, height: 3, rx: 1.5, fill: look.slot }));
  if (cell.kind === 'empty' || cell.kind === 'emptyFront') return parts;
  // A colour the set-up deals (not the file's) shows on a dashed tile.
  if (cell.digit === 0 && dealt > 0) {
    parts[0].setAttribute('stroke-dasharray', '3 3');
    cell = { ...cell, digit: dealt };
  }
  const color = cell.digit > 0 && palette[cell.digit] ? palette[cell.digit].color : look.unset;
  for (const [px, py] of [[0.3, 0.3], [0.7, 0.3], [0.3, 0.7], [0.7, 0.7]]) {
    parts.push(el('circle', { cx: px * CELL, cy: py * CELL, r: CELL * 0.15, fill: color, stroke: 'rgba(0,0,0,0.35)' }));
  }
  const symbol = cell.digit > 0 ? symbolAt(palette, cell.digit, CELL / 2, CELL / 2, CELL * 0.13) : null;
  if (symbol) parts.push(symbol);
  return parts;
}

function cellParts(token, palette, dealt) {
  const cell = cellOf(token);
  switch (cell.kind) {
    case 'stack': case 'empty': return stackCell(cell, palette, false, dealt);
    case 'front': case 'emptyFront': return stackCell(cell, palette, true, dealt);
    case 'supply': {
      const parts = stackCell(cell, palette, false, 0);
      parts[0].setAttribute('stroke-dasharray', '4 3');
      return [el('g', { opacity: 0.55 }, parts)];
    }
    case 'exit':
      return [el('rect', { x: 2, y: 2, width: CELL - 4, height: CELL - 4, rx: 7, fill: look.exit, stroke: look.edge }),
              el('path', { d: `M${CELL / 2} ${CELL * 0.25} V${CELL * 0.7} M${CELL * 0.33} ${CELL * 0.55} L${CELL / 2} ${CELL * 0.72} L${CELL * 0.67} ${CELL * 0.55}`,
                           stroke: '#ffffff', 'stroke-width': 5, fill: 'none', 'stroke-linecap': 'round' })];
    case 'blocked':
      return [el('rect', { x: 2, y: 2, width: CELL - 4, height: CELL - 4, rx: 4, fill: look.blocked }),
              el('path', { d: `M${CELL * 0.25} ${CELL * 0.25} L${CELL * 0.75} ${CELL * 0.75} M${CELL * 0.75} ${CELL * 0.25} L${CELL * 0.25} ${CELL * 0.75}`,
                           stroke: look.cross, 'stroke-width': 6, 'stroke-linecap': 'round' })];
    case 'hole':
      return [el('rect', { x: 6, y: 6, width: CELL - 12, height: CELL - 12, rx: 6, fill: 'none',
                           stroke: 'rgba(0,0,0,0.12)', 'stroke-dasharray': '3 4' })];
    default: {
      const text = el('text', { x: CELL / 2, y: CELL / 2 + 6, 'text-anchor': 'middle', 'font-size': 16, 'font-weight': 700, fill: '#ffffff' });
      text.textContent = token.length > 4 ? token.slice(0, 3) + '…' : token;
      return [el('rect', { x: 2, y: 2, width: CELL - 4, height: CELL - 4, rx: 4, fill: '#6b2c33' }), text];
    }
  }
}

// Draws `rows` (token arrays, back row first) into the svg element, with the findings marked.
// `dealt` (rows of colour digits, or null) colours the stacks whose colour the set-up draws;
// `hint` (or '') is the tutorial's first hint, shown over the board as the game shows it.
export function drawBoard(svg, rows, palette, findings, dealt, hint = '') {
  const columns = Math.max(1, ...rows.map((r) => (Array.isArray(r) ? r.length : 0)));
  const widthPx = columns * CELL;
  const heightPx = rows.length * CELL + DOCK;
  const top = hint ? 44 : 0;
  svg.setAttribute('viewBox', `-8 ${-8 - top} ${widthPx + 16} ${heightPx + 16 + top}`);
  // A small board grows to fill the view, but no cell beyond 1.4 times its drawn size.
  svg.style.maxWidth = `${Math.round((widthPx + 16) * 1.4)}px`;
  svg.style.maxHeight = `${Math.round((heightPx + 16) * 1.4)}px`;
  const layers = [el('rect', { x: -8, y: -8 - top, width: widthPx + 16, height: heightPx + 16 + top, fill: look.floor })];
  if (hint) {
    const text = el('text', { x: widthPx / 2, y: -top / 2 + 1, 'text-anchor': 'middle', 'font-size': 13, 'font-weight': 700,
                              fill: '#1d2733', class: 'hint' });
    text.textContent = hint.length > 70 ? hint.slice(0, 69) + '…' : hint;
    layers.push(el('rect', { x: 0, y: -top + 4, width: widthPx, height: top - 14, rx: 8, fill: '#f4f1e8', stroke: look.slot }), text);
  }
  rows.forEach((row, r) => {
    if (!Array.isArray(row)) return;
    row.forEach((token, c) => {
      layers.push(el('g', { class: 'cell', 'data-row': r + 1, 'data-column': c + 1, 'data-token': token,
                            transform: `translate(${c * CELL} ${r * CELL})` },
                        cellParts(token, palette, dealt && dealt[r] ? dealt[r][c] || 0 : 0)));
    });
  });
  // The dock and the road, so the front row reads as the game's.
  const dockY = rows.length * CELL + 10;
  const slots = Math.min(5, columns);
  for (let i = 0; i < slots; ++i) {
    const w = widthPx / slots;
    layers.push(el('rect', { x: i * w + 6, y: dockY, width: w - 12, height: 22, rx: 3, fill: 'rgba(255,255,255,0.35)',
                             stroke: look.slot, 'stroke-dasharray': '5 3' }));
  }
  layers.push(el('rect', { x: -8, y: dockY + 32, width: widthPx + 16, height: 24, fill: look.road }));
  layers.push(...findingMarks(rows, findings, widthPx));
  svg.replaceChildren(...layers);
}

function findingMarks(rows, findings, widthPx) {
  const marks = [];
  const onCell = new Map();  // "row:column" -> the worst severity there
  for (const f of findings) {
    if (f.row < 1 || f.row > rows.length) continue;
    const key = `${f.row}:${f.column}`;
    if (onCell.get(key) !== 'error') onCell.set(key, f.severity);
  }
  for (const [key, severity] of onCell) {
    const [row, column] = key.split(':').map(Number);
    const color = severity === 'error' ? '#e5484d' : '#f08c2b';
    const y = (row - 1) * CELL;
    if (column === 0) {
      marks.push(el('rect', { class: `finding ${severity}`, 'data-row': row, 'data-column': 0, x: -4, y: y + 1,
                              width: widthPx + 8, height: CELL - 2, rx: 8, fill: 'none', stroke: color, 'stroke-width': 3,
                              'stroke-dasharray': '8 4', 'pointer-events': 'none' }));
    } else {
      const x = (column - 1) * CELL;
      marks.push(el('g', { class: `finding ${severity}`, 'data-row': row, 'data-column': column, 'pointer-events': 'none' }, [
        el('rect', { x: x + 1, y: y + 1, width: CELL - 2, height: CELL - 2, rx: 8, fill: 'none', stroke: color, 'stroke-width': 4 }),
        el('circle', { cx: x + CELL - 9, cy: y + 9, r: 8, fill: color }),
        Object.assign(el('text', { x: x + CELL - 9, y: y + 13, 'text-anchor': 'middle', 'font-size': 12, 'font-weight': 700, fill: '#fff' }),
                      { textContent: '!' }),
      ]));
    }
  }
  return marks;
}

// The cell (row and column from 0, as the rows read) under a page point, or null.
export function cellAt(svg, rows, clientX, clientY) {
  const matrix = svg.getScreenCTM();
  if (!matrix) return null;
  const point = new DOMPoint(clientX, clientY).matrixTransform(matrix.inverse());
  const row = Math.floor(point.y / CELL);
  const column = Math.floor(point.x / CELL);
  if (row < 0 || row >= rows.length || column < 0) return null;
  const cells = rows[row];
  const columns = Math.max(1, ...rows.map((r) => (Array.isArray(r) ? r.length : 0)));
  if (!Array.isArray(cells) || column >= columns) return null;
  return { row, column };
}

// Page pixels of the centre of a cell (row and column from 0).
export function cellCentre(svg, row, column) {
  const matrix = svg.getScreenCTM();
  const point = new DOMPoint((column + 0.5) * CELL, (row + 0.5) * CELL).matrixTransform(matrix);
  return { x: point.x, y: point.y };
}
