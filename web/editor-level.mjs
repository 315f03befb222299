// The level editor's model of a level file: its name, handler keys, rows of cell tokens and
// tutorial, read from a file's text and written back in the layout of the files in levels/.
// Whatever a file holds is kept (unknown tokens, keys and values too), so the game's checks see
// exactly what the designer opened and can point at it.

// The cell kinds a designer paints, with their tokens (levels/README.md) and shortcut keys.
export const CELL_KINDS = [
  { kind: 'stack', token: 'S', key: 's', label: 'Stack', coloured: true },
  { kind: 'front', token: 'F', key: 'f', label: 'Front stack', coloured: true },
  { kind: 'supply', token: '~', key: 'u', label: 'Supply', coloured: true },
  { kind: 'empty', token: 'O', key: 'o', label: 'Empty stack', coloured: false },
  { kind: 'emptyFront', token: 'FO', key: 'p', label: 'Empty front', coloured: false },
  { kind: 'exit', token: 'E', key: 'e', label: 'Exit', coloured: false },
  { kind: 'blocked', token: '#', key: 'b', label: 'Blocked', coloured: false },
  { kind: 'hole', token: '.', key: 'h', label: 'Hole', coloured: false },
];

// The colours by digit (1 .. 6); 0 leaves the colour to the level's set-up.
export const COLOR_NAMES = ['Color1_Pink', 'Color2_Blue', 'Color3_Yellow', 'Color4_Red', 'Color5_Purple', 'Color6_X'];

// The handler keys the format has, in the order the shipped files write them, and their defaults.
export const HANDLER_DEFAULTS = {
  ItemTypes: 4, Moves: 50, ObjectiveAmount: 500, Groups: [2, 5], newGroupCount: 2, BusList: [], PreStacksList: [],
};
const LIST_KEYS = ['BusList', 'PreStacksList'];
const TOP_KEYS = ['name', 'handler', 'rows', 'tutorial'];

// The token for a kind and a colour digit (0: none).
export function tokenFor(kind, digit) {
  const entry = CELL_KINDS.find((k) => k.kind === kind);
  if (!entry) throw new Error(`unknown cell kind ${kind}`);
  return entry.coloured && digit > 0 ? entry.token + digit : entry.token;
}

// What a token stands for: {kind, digit} (digit 0: drawn by the set-up), or {kind: 'unknown'}.
export function cellOf(token) {
  const exact = CELL_KINDS.find((k) => k.token === token);
  if (exact) return { kind: exact.kind, digit: 0 };
  const m = /^(S|F|~)([1-6])$/.exec(token);
  if (m) return { kind: CELL_KINDS.find((k) => k.token === m[1]).kind, digit: Number(m[2]) };
  return { kind: 'unknown', digit: 0 };
}

export function splitRow(text) {
  return text.split(/\s+/).filter((t) => t.length > 0);
}

// A new level: a 7 x 8 board of stacks with a front row, the handler's defaults.
export function newLevel(columns = 7, rows = 8) {
  const board = [];
  for (let r = 0; r < rows; ++r) board.push(Array(columns).fill(r === rows - 1 ? 'F' : 'S'));
  return {
    name: 'New level',
    handler: { ItemTypes: 4, Moves: 20, ObjectiveAmount: 200, Groups: [2, 5], newGroupCount: 2 },
    rows: board,
    tutorial: null,
    extra: {},
  };
}

// Reads a level file's text. {level} when it is a JSON object (whatever its keys hold), else
// {error}; the game's checks say what is wrong either way.
export function parseLevel(text) {
  let data;
  try {
    data = JSON.parse(text);
  } catch (error) {
    return { error: error.message };
  }
  if (data === null || typeof data !== 'object' || Array.isArray(data)) return { error: 'not a JSON object' };
  const level = { name: data.name, handler: data.handler, rows: [], tutorial: null, extra: {} };
  if (!('name' in data)) delete level.name;
  if (!('handler' in data)) delete level.handler;
  if (Array.isArray(data.rows)) {
    level.rows = data.rows.map((row) => (typeof row === 'string' ? splitRow(row) : { raw: row }));
  } else if ('rows' in data) {
    level.rowsRaw = data.rows;
  } else {
    level.rowsMissing = true;
  }
  if ('tutorial' in data) level.tutorial = data.tutorial;
  for (const key of Object.keys(data)) if (!TOP_KEYS.includes(key)) level.extra[key] = data[key];
  return { level };
}

// A JSON value on one line, as the shipped files write it: {"a": 1, "b": [2, 4]}.
export function inline(value) {
  if (Array.isArray(value)) return '[' + value.map(inline).join(', ') + ']';
  if (value !== null && typeof value === 'object') {
    return '{' + Object.entries(value).map(([k, v]) => JSON.stringify(k) + ': ' + inline(v)).join(', ') + '}';
  }
  return JSON.stringify(value);
}

function formatHandler(handler) {
  if (handler === null || typeof handler !== 'object' || Array.isArray(handler)) return inline(handler);
  const first = Object.keys(handler).filter((k) => !LIST_KEYS.includes(k));
  const lists = LIST_KEYS.filter((k) => k in handler);
  const parts = [];
  if (first.length > 0) parts.push(first.map((k) => JSON.stringify(k) + ': ' + inline(handler[k])).join(', '));
  for (const k of lists) parts.push(JSON.stringify(k) + ': ' + inline(handler[k]));
  return '{' + parts.join(',\n              ') + '}';
}

function formatRows(level) {
  if ('rowsRaw' in level) return inline(level.rowsRaw);
  if (level.rows.length === 0) return '[]';
  const tokens = level.rows.filter(Array.isArray).flat();
  const width = Math.max(4, ...tokens.map((t) => t.length + 1));
  const line = (row) => (Array.isArray(row)
    ? JSON.stringify(row.map((t, i) => (i < row.length - 1 ? t.padEnd(width) : t)).join(''))
    : inline(row.raw));
  return '[\n' + level.rows.map((row) => '    ' + line(row)).join(',\n') + '\n  ]';
}

function formatTutorial(tutorial) {
  const plain = tutorial !== null && typeof tutorial === 'object' && !Array.isArray(tutorial) &&
    Object.keys(tutorial).length === 1 && Array.isArray(tutorial.steps) && tutorial.steps.length > 0;
  if (!plain) return inline(tutorial);
  return '{"steps": [\n' + tutorial.steps.map((s) => '    ' + inline(s)).join(',\n') + '\n  ]}';
}

// The level file's text, laid out as the files in levels/ are.
export function formatLevel(level) {
  const members = [];
  if ('name' in level) members.push('"name": ' + inline(level.name));
  if ('handler' in level) members.push('"handler": ' + formatHandler(level.handler));
  if (!level.rowsMissing) members.push('"rows": ' + formatRows(level));
  if (level.tutorial !== null && level.tutorial !== undefined) members.push('"tutorial": ' + formatTutorial(level.tutorial));
  for (const [k, v] of Object.entries(level.extra || {})) members.push(JSON.stringify(k) + ': ' + inline(v));
  return '{\n' + members.map((m) => '  ' + m).join(',\n') + '\n}\n';
}

export function cloneLevel(level) {
  return structuredClone(level);
}

// Board editing. Rows are indexed as the file reads: row 0 is the back row, the last the front.
export function width(level) {
  return Math.max(0, ...level.rows.map((row) => (Array.isArray(row) ? row.length : 0)));
}

export function setCell(level, row, column, token) {
  const cells = level.rows[row];
  if (!Array.isArray(cells) || column < 0) return false;
  while (cells.length <= column) cells.push('.');
  if (cells[column] === token) return false;
  cells[column] = token;
  return true;
}

// A row at the back (`atBack`: stacks) or a new front row (front stacks).
export function addRow(level, atBack) {
  const row = Array(Math.max(1, width(level))).fill(atBack ? 'S' : 'F');
  if (atBack) level.rows.unshift(row);
  else level.rows.push(row);
}

export function removeRow(level, atBack) {
  if (level.rows.length <= 1) return false;
  if (atBack) level.rows.shift();
  else level.rows.pop();
  return true;
}

export function addColumn(level, atLeft) {
  level.rows.forEach((row, i) => {
    if (!Array.isArray(row)) return;
    const token = i === level.rows.length - 1 ? 'F' : 'S';
    if (atLeft) row.unshift(token);
    else row.push(token);
  });
}

export function removeColumn(level, atLeft) {
  if (width(level) <= 1) return false;
  for (const row of level.rows) {
    if (!Array.isArray(row) || row.length === 0) continue;
    if (atLeft) row.shift();
    else row.pop();
  }
  return true;
}

// The handler value of `key`, or its default when the file leaves it out.
export function handlerValue(level, key) {
  const handler = level.handler && typeof level.handler === 'object' ? level.handler : {};
  return key in handler ? handler[key] : HANDLER_DEFAULTS[key];
}

// Sets a handler key, keeping the shipped files' key order; an empty list is left out.
export function setHandlerValue(level, key, value) {
  const old = level.handler && typeof level.handler === 'object' && !Array.isArray(level.handler) ? level.handler : {};
  const merged = { ...old, [key]: value };
  if (LIST_KEYS.includes(key) && Array.isArray(value) && value.length === 0) delete merged[key];
  const ordered = {};
  for (const k of Object.keys(HANDLER_DEFAULTS)) if (k in merged && !LIST_KEYS.includes(k)) ordered[k] = merged[k];
  for (const k of Object.keys(merged)) if (!(k in HANDLER_DEFAULTS)) ordered[k] = merged[k];
  for (const k of LIST_KEYS) if (k in merged) ordered[k] = merged[k];
  level.handler = ordered;
}
