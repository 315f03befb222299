// The level editor: paint a board, set the handler keys, the tutorial and the name, and see at
// once what `curbside check` finds (the game's own loader and checks, in WebAssembly) and how
// hard the level plays. Play now plays the draft in the game itself; the work in progress is kept
// in IndexedDB. window.curbsideEditor is the hook for scripts and tests (README.md).
import createEditorModule from './editor-core.mjs';
import { cellAt, cellCentre, drawBoard, paletteOf } from './editor-board.mjs';
import { BOTS, LiveStats, PLANNER } from './editor-stats.mjs';
import {
  CELL_KINDS, COLOR_NAMES, HANDLER_DEFAULTS, addColumn, addRow, formatLevel, handlerValue, newLevel,
  parseLevel, removeColumn, removeRow, setCell, setHandlerValue, tokenFor, width,
} from './editor-level.mjs';

const $ = (id) => document.getElementById(id);
const HISTORY_LIMIT = 200;

// The document: a level the board shows, or the text of a file that is not a JSON object.
const state = {
  level: newLevel(),
  rawText: null,
  fileName: '',
  kind: 'stack',
  digit: 0,
  band: 'medium',
  history: [],  // texts before each edit, oldest first
  future: [],   // texts undone, the next redo last
  findings: [],
  editAt: 0,  // the page's clock at the last edit
  checkedText: null,
  checkMs: 0,
};

let core = null;
let check = null;
let dealtBoard = null;
let palette = {};
let bands = {};
let levelBands = {};  // a shipped level's band, by level name

// The level file's text as it would be saved.
function currentText() {
  return state.rawText !== null ? state.rawText : formatLevel(state.level);
}

function setDocument(text) {
  const parsed = parseLevel(text);
  if (parsed.level) {
    state.level = parsed.level;
    state.rawText = null;
  } else {
    state.level = { ...newLevel(), rows: [] };
    state.rawText = text;
  }
}

// --- Checking -------------------------------------------------------------------------------

function runCheck() {
  const text = currentText();
  if (text === state.checkedText) return state.findings;
  const start = performance.now();
  state.findings = JSON.parse(check(text)) || [];
  state.checkMs = performance.now() - start;
  state.checkedText = text;
  return state.findings;
}

function renderFindings() {
  const list = $('findings');
  if (state.findings.length === 0) {
    list.replaceChildren(Object.assign(document.createElement('li'), { className: 'none', textContent: 'No errors, no warnings.' }));
    return;
  }
  list.replaceChildren(...state.findings.map((f) => {
    const item = document.createElement('li');
    item.className = f.severity;
    const where = f.row > 0 ? (f.column > 0 ? `row ${f.row}, column ${f.column}` : `row ${f.row}`) : '';
    item.textContent = `${f.severity}: ${where ? where + ': ' : ''}${f.text}`;
    item.dataset.row = f.row;
    item.dataset.column = f.column;
    return item;
  }));
}

// --- Drawing --------------------------------------------------------------------------------

// The colours a new player is dealt (seed 1, as the game seeds a level file for a new player),
// once the check finds no error.
function dealtColours() {
  if (!dealtBoard || state.rawText !== null || state.findings.some((f) => f.severity === 'error')) return null;
  return JSON.parse(dealtBoard(currentText(), 1));
}

function renderBoard() {
  const first = steps(state.level)[0];
  drawBoard($('board'), state.level.rows, palette, state.rawText === null ? state.findings : [],
            $('dealt').checked ? dealtColours() : null, first && typeof first.hint === 'string' ? first.hint : '');
  const columns = width(state.level);
  $('size-label').textContent = `${columns} x ${state.level.rows.length} cells`;
}

function renderTools() {
  for (const button of $('kinds').children) button.classList.toggle('on', button.dataset.kind === state.kind);
  for (const button of $('colors').children) button.classList.toggle('on', Number(button.dataset.digit) === state.digit);
  $('undo').disabled = state.history.length === 0;
  $('redo').disabled = state.future.length === 0;
  // The game refuses a level with errors, as it refuses a broken file.
  const broken = state.rawText !== null || state.findings.some((f) => f.severity === 'error');
  $('play-now').disabled = broken;
  $('play-now').title = broken ? 'The check found errors: mend them to play' : 'Play this level in the game';
  $('name').value = typeof state.level.name === 'string' ? state.level.name : '';
}

// After any change of the document: check, draw, keep the draft, measure again.
let refreshQueued = false;
let markDrawn = null;
let drawnPromise = Promise.resolve();
function refresh() {
  state.editAt = performance.now();
  if (refreshQueued) return;
  refreshQueued = true;
  drawnPromise = new Promise((resolve) => { markDrawn = resolve; });
  requestAnimationFrame(() => {
    refreshQueued = false;
    runCheck();
    renderFindings();
    renderBoard();
    renderTools();
    keepDraft();
    startPlays();
    markDrawn();
  });
}

// --- Editing --------------------------------------------------------------------------------

// Runs `change` on the level as one undoable edit.
function edit(change, { fields = false } = {}) {
  const before = currentText();
  if (state.rawText !== null) setDocument(formatLevel(state.level));
  change(state.level);
  if (currentText() === before) return;
  state.history.push(before);
  if (state.history.length > HISTORY_LIMIT) state.history.shift();
  state.future = [];
  if (fields) renderFields();
  refresh();
}

function replaceDocument(text, fileName) {
  const before = currentText();
  setDocument(text);
  if (fileName !== undefined) state.fileName = fileName;
  if (currentText() !== before) {
    state.history.push(before);
    state.future = [];
  }
  renderFields();
  refresh();
}

function undo() {
  if (state.history.length === 0) return;
  state.future.push(currentText());
  setDocument(state.history.pop());
  renderFields();
  refresh();
}

function redo() {
  if (state.future.length === 0) return;
  state.history.push(currentText());
  setDocument(state.future.pop());
  renderFields();
  refresh();
}

// Painting: a stroke (pointer down, moves, up) is one edit.
let stroke = null;
function paintAt(event) {
  const cell = cellAt($('board'), state.level.rows, event.clientX, event.clientY);
  if (!cell) return;
  const token = tokenFor(state.kind, state.digit);
  if (setCell(state.level, cell.row, cell.column, token)) refresh();
}

function startStroke(event) {
  if (event.button !== 0 && event.pointerType === 'mouse') return;
  event.preventDefault();
  if (state.rawText !== null) setDocument(formatLevel(state.level));
  stroke = { before: currentText(), pointer: event.pointerId };
  $('board').setPointerCapture(event.pointerId);
  paintAt(event);
}

function moveStroke(event) {
  if (stroke && event.pointerId === stroke.pointer) paintAt(event);
}

function endStroke(event) {
  if (!stroke || event.pointerId !== stroke.pointer) return;
  const before = stroke.before;
  stroke = null;
  if (currentText() === before) return;
  state.history.push(before);
  if (state.history.length > HISTORY_LIMIT) state.history.shift();
  state.future = [];
  refresh();
}

function chooseKind(kind) {
  state.kind = kind;
  renderTools();
  keepDraft();
}

function chooseDigit(digit) {
  state.digit = digit;
  renderTools();
  keepDraft();
}

// --- Fields ---------------------------------------------------------------------------------

// A number field's text: an integer, or the text itself (which the check then refuses).
function fieldValue(text) {
  const trimmed = text.trim();
  return /^-?\d+$/.test(trimmed) ? Number(trimmed) : trimmed;
}

function input(value, onChange, attributes = {}) {
  const field = Object.assign(document.createElement('input'), { type: 'text', value: value ?? '' });
  for (const [k, v] of Object.entries(attributes)) field.setAttribute(k, v);
  field.addEventListener('change', () => onChange(field.value));
  return field;
}

function colorSelect(value, onChange) {
  const select = document.createElement('select');
  const names = COLOR_NAMES.includes(value) || value === undefined ? COLOR_NAMES : [...COLOR_NAMES, value];
  for (const name of names) {
    const option = Object.assign(document.createElement('option'), { value: typeof name === 'string' ? name : JSON.stringify(name) });
    option.textContent = typeof name === 'string' ? name : JSON.stringify(name);
    select.append(option);
  }
  select.value = typeof value === 'string' ? value : JSON.stringify(value ?? COLOR_NAMES[0]);
  select.addEventListener('change', () => onChange(select.value));
  return select;
}

function button(text, onClick) {
  const b = Object.assign(document.createElement('button'), { textContent: text });
  b.addEventListener('click', onClick);
  return b;
}

function listOf(level, key) {
  const value = handlerValue(level, key);
  return Array.isArray(value) ? value : [];
}

function renderHandler() {
  const handler = state.level.handler && typeof state.level.handler === 'object' ? state.level.handler : {};
  const scalar = (key, label) => {
    // A key the file leaves out shows its default, greyed.
    const value = handler[key];
    const text = value === undefined ? '' : typeof value === 'string' ? value : JSON.stringify(value);
    const field = input(text, (text) => edit((l) => {
      if (text.trim() === '') {
        const handler = { ...(l.handler || {}) };
        delete handler[key];
        l.handler = handler;
      } else setHandlerValue(l, key, fieldValue(text));
    }), { id: `field-${key}`, 'aria-label': key, placeholder: JSON.stringify(HANDLER_DEFAULTS[key]) });
    return [Object.assign(document.createElement('label'), { textContent: label, htmlFor: field.id }), field];
  };
  const groups = handler.Groups;
  const pair = groups === undefined ? [undefined, undefined] : Array.isArray(groups) ? groups : [groups, undefined];
  const shown = (value) => (value === undefined ? '' : typeof value === 'string' ? value : JSON.stringify(value));
  const groupRow = document.createElement('div');
  groupRow.className = 'list-row';
  const setGroups = (index) => (text) => edit((l) => {
    const now = handlerValue(l, 'Groups');
    const next = Array.isArray(now) ? [...now] : [now, now];
    next[index] = fieldValue(text);
    setHandlerValue(l, 'Groups', next);
  });
  groupRow.append(input(shown(pair[0]), setGroups(0), { id: 'field-Groups-0', 'aria-label': 'Groups, first',
                                                         placeholder: HANDLER_DEFAULTS.Groups[0] }),
                  input(shown(pair[1]), setGroups(1), { id: 'field-Groups-1', 'aria-label': 'Groups, second',
                                                        placeholder: HANDLER_DEFAULTS.Groups[1] }));
  $('handler').replaceChildren(
    ...scalar('ItemTypes', 'ItemTypes (colours)'), ...scalar('Moves', 'Moves'), ...scalar('ObjectiveAmount', 'ObjectiveAmount'),
    Object.assign(document.createElement('label'), { textContent: 'Groups [first, second)' }), groupRow,
    ...scalar('newGroupCount', 'newGroupCount'));
}

function renderBusList() {
  const buses = listOf(state.level, 'BusList');
  $('bus-list').replaceChildren(...buses.map((bus, i) => {
    const row = document.createElement('div');
    row.className = 'list-row';
    row.append(Object.assign(document.createElement('span'), { textContent: `${i + 1}.` }),
               colorSelect(bus, (name) => edit((l) => {
                 const next = [...listOf(l, 'BusList')];
                 next[i] = name;
                 setHandlerValue(l, 'BusList', next);
               })),
               button('Remove', () => edit((l) => setHandlerValue(l, 'BusList', listOf(l, 'BusList').filter((_, j) => j !== i)),
                                           { fields: true })));
    return row;
  }));
}

function renderPreStacks() {
  const entries = listOf(state.level, 'PreStacksList');
  $('pre-stacks').replaceChildren(...entries.map((entry, i) => {
    const row = document.createElement('div');
    row.className = 'list-row';
    const update = (change) => edit((l) => {
      const next = structuredClone(listOf(l, 'PreStacksList'));
      change(next[i]);
      setHandlerValue(l, 'PreStacksList', next);
    });
    row.append(colorSelect(entry && entry.ItemType, (name) => update((e) => { e.ItemType = name; })),
               input(JSON.stringify(entry && entry.Count), (text) => update((e) => { e.Count = fieldValue(text); }),
                     { class: 'count', 'aria-label': `PreStacksList ${i + 1} Count` }),
               button('Remove', () => edit((l) => setHandlerValue(l, 'PreStacksList', listOf(l, 'PreStacksList').filter((_, j) => j !== i)),
                                           { fields: true })));
    return row;
  }));
}

function steps(level) {
  const tutorial = level.tutorial;
  return tutorial && Array.isArray(tutorial.steps) ? tutorial.steps : [];
}

function renderTutorial() {
  const on = state.level.tutorial !== null && state.level.tutorial !== undefined;
  $('tutorial-on').checked = on;
  $('step-add').disabled = !on;
  $('steps').replaceChildren(...steps(state.level).map((step, i) => {
    const row = document.createElement('div');
    row.className = 'list-row';
    const update = (change) => edit((l) => {
      const next = structuredClone(l.tutorial);
      change(next.steps[i]);
      l.tutorial = next;
    });
    const required = Object.assign(document.createElement('input'), { type: 'checkbox', checked: step.ColorRequired === true,
                                                                       title: 'ColorRequired' });
    required.addEventListener('change', () => update((s) => { s.ColorRequired = required.checked; if (required.checked && !s.Color) s.Color = COLOR_NAMES[0]; }));
    row.append(Object.assign(document.createElement('span'), { textContent: `${i + 1}.` }),
               input(step.hint, (text) => update((s) => { s.hint = text; }), { 'aria-label': `Step ${i + 1} hint` }),
               required,
               colorSelect(step.Color ?? COLOR_NAMES[0], (name) => update((s) => { s.Color = name; })),
               button('×', () => edit((l) => {
                 const next = structuredClone(l.tutorial);
                 next.steps.splice(i, 1);
                 l.tutorial = next;
               }, { fields: true })));
    return row;
  }));
}

function renderFields() {
  renderHandler();
  renderBusList();
  renderPreStacks();
  renderTutorial();
  renderTools();
}

// --- The draft in IndexedDB -----------------------------------------------------------------

// page-hook.js reads the same record for ?draft=editor.
const DB_NAME = 'curbside-editor';
const STORE = 'session';
const DRAFT_KEY = 'draft';

function openDatabase() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open(DB_NAME, 1);
    open.onupgradeneeded = () => open.result.createObjectStore(STORE);
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
}

const database = openDatabase();

async function readDraft() {
  const db = await database;
  return new Promise((resolve) => {
    const read = db.transaction(STORE).objectStore(STORE).get(DRAFT_KEY);
    read.onsuccess = () => resolve(read.result || null);
    read.onerror = () => resolve(null);
  });
}

// Writes come one after another; the newest state is the one kept.
let draftWrite = Promise.resolve();
function keepDraft() {
  const record = {
    text: currentText(), fileName: state.fileName, kind: state.kind, digit: state.digit, band: state.band,
    history: state.history.slice(-HISTORY_LIMIT), future: state.future,
  };
  draftWrite = draftWrite.then(async () => {
    const db = await database;
    await new Promise((resolve) => {
      const tx = db.transaction(STORE, 'readwrite');
      tx.objectStore(STORE).put(record, DRAFT_KEY);
      tx.oncomplete = resolve;
      tx.onerror = () => { console.error('editor: keeping the draft failed', tx.error); resolve(); };
    });
  });
  return draftWrite;
}

// --- Files ----------------------------------------------------------------------------------

function shippedLevels() {
  const names = [];
  for (const folder of ['first', 'looping']) {
    for (const file of core.FS.readdir(`/levels/${folder}`).filter((f) => f.endsWith('.json')).sort()) {
      names.push(`${folder}/${file.slice(0, -5)}`);
    }
  }
  return names;
}

function openShipped(name) {
  const text = core.FS.readFile(`/levels/${name}.json`, { encoding: 'utf8' });
  // A shipped level is judged by its own band.
  if (levelBands[name] in bands) {
    state.band = levelBands[name];
    $('band').value = state.band;
  }
  replaceDocument(text, `${name.split('/').pop()}.json`);
}

function fileNameOf() {
  if (state.fileName) return state.fileName;
  const name = typeof state.level.name === 'string' ? state.level.name : 'level';
  return (name.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '') || 'level') + '.json';
}

function save() {
  const blob = new Blob([currentText()], { type: 'application/json' });
  const link = Object.assign(document.createElement('a'), { href: URL.createObjectURL(blob), download: fileNameOf() });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// --- Play now -------------------------------------------------------------------------------

async function playNow() {
  await keepDraft();
  $('play-frame').src = 'index.html?draft=editor';
  $('play').hidden = false;
}

function closePlay() {
  $('play').hidden = true;
  $('play-frame').src = 'about:blank';
}

// --- How hard: the bots' plays --------------------------------------------------------------

let stats = null;  // LiveStats, once the editor's module is there

function startPlays() {
  if (!stats) return;
  if (state.rawText !== null || state.findings.some((f) => f.severity === 'error')) {
    stats.stop('The check found errors: the bots play once they are mended.');
  } else {
    stats.start(currentText(), state.editAt);
  }
  renderStats();
}

function statsSnapshot() {
  const figures = stats ? stats.figures(state.band) : { bots: {}, misses: null };
  const greedy = figures.bots.greedy;
  return {
    available: stats !== null, status: stats ? stats.status : 'idle', reason: stats ? stats.reason : '',
    band: state.band, bots: structuredClone(figures.bots), band_misses: figures.misses,
    first_figures_ms: stats ? stats.firstFiguresMs : null, all_plays_ms: stats ? stats.doneMs : null,
    solver: stats && stats.solved ? structuredClone(stats.solved) : null,
    // The design measures, from the greedy bot's plays as simulate takes them.
    design: greedy ? { choices_per_tap: greedy.choices_per_tap, wasted_tap_share: greedy.wasted_tap_share,
                       dock_filled_share: greedy.dock_filled_share } : null,
    planner_plays_ms: stats ? stats.plannerDoneMs : null,
  };
}

function solverText(solver) {
  if (!solver) return 'Solver: searching…';
  const at = `for a new player (seed ${solver.seed})`;
  if (solver.verdict === 'won') {
    return `Solver ${at}: won with ${solver.moves_left} moves left${solver.complete ? ', the best there is' : ''} ` +
      `(${solver.taps} taps, ${(solver.seconds).toFixed(1)} s).`;
  }
  if (solver.verdict === 'no_win') return `Solver ${at}: cannot be won (${solver.proof}).`;
  return `Solver ${at}: no verdict in ${solver.seconds.toFixed(1)} s (every play of ${solver.depth} taps searched).`;
}

const pct = (x) => `${Math.round(x * 100)} %`;

let statsQueued = false;
function renderStats() {
  if (statsQueued) return;
  statsQueued = true;
  requestAnimationFrame(() => {
    statsQueued = false;
    const snapshot = statsSnapshot();
    const root = $('stats-figures');
    const rows = [...BOTS, PLANNER].filter((bot) => snapshot.bots[bot]).map((bot) => {
      const f = snapshot.bots[bot];
      const row = document.createElement('tr');
      row.dataset.bot = bot;
      const moves = f.moves_left.p50 === null ? '–' : `${f.moves_left.p50} (${f.moves_left.p5}–${f.moves_left.p95})`;
      for (const text of [bot, String(f.plays), `${pct(f.win_rate)} (${pct(f.win_rate_low)}–${pct(f.win_rate_high)})`, moves]) {
        row.append(Object.assign(document.createElement('td'), { textContent: text }));
      }
      return row;
    });
    const parts = [];
    if (rows.length > 0) {
      const table = document.createElement('table');
      const head = document.createElement('tr');
      for (const text of ['Bot', 'Plays', 'Wins (95 %)', 'Moves left p50 (p5–p95)']) {
        head.append(Object.assign(document.createElement('th'), { textContent: text }));
      }
      table.append(head, ...rows);
      parts.push(table);
    }
    const note = Object.assign(document.createElement('p'), { className: 'note' });
    parts.push(note);
    if (snapshot.status === 'stopped' || snapshot.status === 'refused') {
      note.textContent = snapshot.reason;
    } else if (snapshot.band_misses) {
      note.className = snapshot.band_misses.length === 0 ? 'note met' : 'note unmet';
      note.textContent = snapshot.band_misses.length === 0 ? `Meets the ${state.band} band.`
        : `Misses the ${state.band} band: ${snapshot.band_misses.join('; ')}.`;
      if (snapshot.design) {
        const d = snapshot.design;
        parts.push(Object.assign(document.createElement('p'), { className: 'note', textContent:
          `Design (greedy): ${d.choices_per_tap.toFixed(1)} choices a tap, ${pct(d.wasted_tap_share)} of taps wasted, ` +
          `the dock full in ${pct(d.dock_filled_share)} of plays.` }));
      }
      parts.push(Object.assign(document.createElement('p'), { className: 'note', id: 'solver',
                                                              textContent: solverText(snapshot.solver) }));
    } else {
      note.textContent = 'The bots are playing…';
    }
    if (snapshot.first_figures_ms !== null) {
      const timing = Object.assign(document.createElement('p'), { className: 'note' });
      timing.textContent = `First figures ${Math.round(snapshot.first_figures_ms)} ms after the edit` +
        (snapshot.all_plays_ms !== null ? `, all ${snapshot.bots.novice ? snapshot.bots.novice.plays : 0} plays a bot in ` +
          `${(snapshot.all_plays_ms / 1000).toFixed(1)} s` : '') + ` (rules model, ${stats.workers.length} workers).`;
      parts.push(timing);
    }
    root.replaceChildren(...parts);
  });
}

function buildBandChoice() {
  const select = $('band');
  for (const [name, band] of Object.entries(bands)) {
    const option = Object.assign(document.createElement('option'), { value: name });
    const novice = band.novice ? ` novice ${pct(band.novice[0])} – ${pct(band.novice[1])}` : '';
    option.textContent = `${name}:${novice}`;
    select.append(option);
  }
  select.value = state.band;
  select.addEventListener('change', () => { state.band = select.value; keepDraft(); renderStats(); });
}

// --- Start ----------------------------------------------------------------------------------

function buildTools() {
  $('kinds').replaceChildren(...CELL_KINDS.map((k) => {
    const b = button('', () => chooseKind(k.kind));
    b.dataset.kind = k.kind;
    b.append(Object.assign(document.createElement('span'), { textContent: k.label }),
             Object.assign(document.createElement('kbd'), { textContent: k.key.toUpperCase() }));
    b.title = `${k.label} (${k.token}), key ${k.key.toUpperCase()}`;
    return b;
  }));
  const colorButtons = [0, 1, 2, 3, 4, 5, 6].map((digit) => {
    const b = button(String(digit), () => chooseDigit(digit));
    b.dataset.digit = digit;
    if (digit === 0) {
      b.textContent = '?';
      b.title = 'Colour drawn by the level\'s set-up (key 0)';
    } else {
      b.style.background = palette[digit] ? palette[digit].color : '';
      b.style.color = digit === 3 ? '#1d2733' : '#ffffff';
      b.title = `${COLOR_NAMES[digit - 1]} (key ${digit})`;
    }
    return b;
  });
  $('colors').replaceChildren(...colorButtons);
}

function wireControls() {
  const board = $('board');
  board.addEventListener('pointerdown', startStroke);
  board.addEventListener('pointermove', moveStroke);
  board.addEventListener('pointerup', endStroke);
  board.addEventListener('pointercancel', endStroke);
  $('new').addEventListener('click', () => replaceDocument(formatLevel(newLevel()), ''));
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  $('save').addEventListener('click', save);
  $('play-now').addEventListener('click', playNow);
  $('play-close').addEventListener('click', closePlay);
  window.addEventListener('message', (event) => {
    if (event.origin === location.origin && event.data && event.data.curbside === 'close-play') closePlay();
  });
  $('open').addEventListener('click', () => $('file').click());
  $('file').addEventListener('change', async () => {
    const file = $('file').files[0];
    if (file) replaceDocument(await file.text(), file.name);
    $('file').value = '';
  });
  $('shipped').addEventListener('change', () => {
    if ($('shipped').value) openShipped($('shipped').value);
    $('shipped').value = '';
  });
  $('name').addEventListener('change', () => edit((l) => { l.name = $('name').value; }));
  const resize = { 'row-back-add': (l) => addRow(l, true), 'row-back-remove': (l) => removeRow(l, true),
                   'row-front-add': (l) => addRow(l, false), 'row-front-remove': (l) => removeRow(l, false),
                   'col-left-add': (l) => addColumn(l, true), 'col-left-remove': (l) => removeColumn(l, true),
                   'col-right-add': (l) => addColumn(l, false), 'col-right-remove': (l) => removeColumn(l, false) };
  for (const [id, change] of Object.entries(resize)) $(id).addEventListener('click', () => edit(change));
  $('bus-add').addEventListener('click', () => edit((l) => setHandlerValue(l, 'BusList', [...listOf(l, 'BusList'), COLOR_NAMES[0]]), { fields: true }));
  $('pre-add').addEventListener('click', () => edit((l) => setHandlerValue(l, 'PreStacksList',
    [...listOf(l, 'PreStacksList'), { ItemType: COLOR_NAMES[0], Count: 1 }]), { fields: true }));
  $('tutorial-on').addEventListener('change', () => edit((l) => { l.tutorial = $('tutorial-on').checked ? { steps: [{ hint: '' }] } : null; },
                                                          { fields: true }));
  $('step-add').addEventListener('click', () => edit((l) => {
    const next = structuredClone(l.tutorial || { steps: [] });
    if (!Array.isArray(next.steps)) next.steps = [];
    next.steps.push({ hint: '' });
    l.tutorial = next;
  }, { fields: true }));
  $('findings').addEventListener('click', (event) => {
    const item = event.target.closest('li');
    const mark = item && document.querySelector(`#board .finding[data-row="${item.dataset.row}"][data-column="${item.dataset.column}"]`);
    if (mark) mark.animate([{ opacity: 0.2 }, { opacity: 1 }], { duration: 300, iterations: 3 });
  });
  $('dealt').addEventListener('change', renderBoard);
  document.addEventListener('keydown', onKey);
}

function onKey(event) {
  const target = event.target;
  if (target && (target.tagName === 'INPUT' || target.tagName === 'SELECT' || target.tagName === 'TEXTAREA')) return;
  const key = event.key.toLowerCase();
  if ((event.ctrlKey || event.metaKey) && key === 'z') {
    event.preventDefault();
    if (event.shiftKey) redo(); else undo();
    return;
  }
  if ((event.ctrlKey || event.metaKey) && key === 'y') {
    event.preventDefault();
    redo();
    return;
  }
  if (event.ctrlKey || event.metaKey || event.altKey) return;
  const kind = CELL_KINDS.find((k) => k.key === key);
  if (kind) chooseKind(kind.kind);
  else if (/^[0-6]$/.test(key)) chooseDigit(Number(key));
}

async function start() {
  core = await createEditorModule();
  if (!core.ccall('curbside_editor_start', 'number', [], [])) throw new Error('the game\'s data did not load');
  check = core.cwrap('curbside_editor_check', 'string', ['string']);
  dealtBoard = core.cwrap('curbside_editor_dealt_board', 'string', ['string', 'number']);
  palette = paletteOf(JSON.parse(core.FS.readFile('/levels/scene.json', { encoding: 'utf8' })), COLOR_NAMES);
  const curve = JSON.parse(core.FS.readFile('/levels/curve.bands', { encoding: 'utf8' }));
  bands = curve.bands;
  levelBands = curve.levels || {};
  for (const name of shippedLevels()) {
    $('shipped').append(Object.assign(document.createElement('option'), { value: name, textContent: name }));
  }
  buildTools();
  wireControls();
  const draft = await readDraft();
  if (draft) {
    setDocument(draft.text);
    Object.assign(state, { fileName: draft.fileName || '', kind: draft.kind || 'stack', digit: draft.digit || 0,
                           band: draft.band || 'medium', history: draft.history || [], future: draft.future || [] });
  }
  const summary = core.cwrap('curbside_editor_summary', 'string', ['string', 'string']);
  stats = new LiveStats((plays, band) => JSON.parse(summary(JSON.stringify(plays), band)), renderStats);
  buildBandChoice();
  renderFields();
  runCheck();
  renderFindings();
  renderBoard();
  renderTools();
  state.editAt = performance.now();
  startPlays();
  $('status').textContent = '';
}

const ready = start().then(() => performance.now(), (error) => {
  $('status').textContent = 'The editor could not start: ' + error.message;
  console.error(error);
  throw error;
});

window.curbsideEditor = {
  // Resolves, with the page's clock, once the editor takes edits.
  ready,
  // Opens a level file's text as a new edit (undo goes back to what was there); resolves once
  // the editor has it.
  load: async (text) => {
    await ready;
    replaceDocument(String(text));
  },
  // The level file's text, as Save writes it.
  level: () => currentText(),
  // What `curbside check` finds in it: [{row, column, severity, text, line}].
  findings: () => {
    if (!check) throw new Error('the editor is not ready yet: await window.curbsideEditor.ready');
    return structuredClone(runCheck());
  },
  // The live figures: {available, band, bots: {NAME: {plays, wins, win_rate, win_rate_low,
  // win_rate_high, moves_left_p50}}, solver}.
  stats: () => statsSnapshot(),
  // Page pixels of the centre of a cell (row and column from 0, as the rows read).
  cellPoint: (row, column) => cellCentre($('board'), row, column),
  // Resolves once the board shows every edit made so far.
  drawn: () => drawnPromise,
  // Resolves once the draft is in IndexedDB.
  saved: () => draftWrite,
  // The check's time for the last draft checked, in ms.
  checkMs: () => state.checkMs,
};
