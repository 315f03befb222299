// The level editor's model of a level file (web/editor-level.mjs), in node: what it writes is
// exactly the layout of the files in levels/, and what it reads it keeps, faults included.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  addColumn, addRow, cellOf, formatLevel, newLevel, parseLevel, removeColumn, removeRow, setCell, setHandlerValue,
  tokenFor,
} from '../../web/editor-level.mjs';

const levels = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../levels');

test('every shipped level reads and writes back byte for byte', () => {
  let count = 0;
  for (const folder of ['first', 'looping']) {
    for (const file of readdirSync(path.join(levels, folder)).filter((f) => f.endsWith('.json'))) {
      const text = readFileSync(path.join(levels, folder, file), 'utf8');
      assert.equal(formatLevel(parseLevel(text).level), text, `${folder}/${file}`);
      ++count;
    }
  }
  assert.equal(count, 60);
});

test('a broken file keeps its faults: unknown tokens and keys, rows that are no strings', () => {
  const text = '{"name": "B", "handler": {"Movs": 3, "Moves": "ten"}, "rows": ["S X", 7, "F   F"], "colours": 2}';
  const { level } = parseLevel(text);
  assert.deepEqual(level.rows, [['S', 'X'], { raw: 7 }, ['F', 'F']]);
  assert.equal(formatLevel(level),
               '{\n  "name": "B",\n  "handler": {"Movs": 3, "Moves": "ten"},\n  "rows": [\n    "S   X",\n    7,\n' +
               '    "F   F"\n  ],\n  "colours": 2\n}\n');
  assert.ok(parseLevel('{"name": ').error);
  assert.ok(parseLevel('[1]').error);
});

test('tokens and cells stand for each other', () => {
  const cases = [
    ['stack', 0, 'S'], ['stack', 3, 'S3'], ['front', 1, 'F1'], ['supply', 6, '~6'], ['supply', 0, '~'],
    ['empty', 0, 'O'], ['emptyFront', 0, 'FO'], ['exit', 0, 'E'], ['blocked', 0, '#'], ['hole', 0, '.'],
  ];
  for (const [kind, digit, token] of cases) {
    assert.equal(tokenFor(kind, digit), token);
    assert.deepEqual(cellOf(token), { kind, digit });
  }
  // Kinds without passengers take no colour; a stray token is unknown.
  assert.equal(tokenFor('exit', 4), 'E');
  assert.equal(cellOf('S7').kind, 'unknown');
  assert.equal(cellOf('X').kind, 'unknown');
});

test('rows and columns come and go at each side, and a board keeps one cell', () => {
  const level = newLevel(2, 2);
  addRow(level, true);
  addRow(level, false);
  addColumn(level, true);
  setCell(level, 0, 0, '#');
  assert.deepEqual(level.rows, [['#', 'S', 'S'], ['S', 'S', 'S'], ['S', 'F', 'F'], ['F', 'F', 'F']]);
  assert.ok(removeColumn(level, false));
  assert.ok(removeRow(level, true));
  assert.deepEqual(level.rows, [['S', 'S'], ['S', 'F'], ['F', 'F']]);
  const single = newLevel(1, 1);
  assert.equal(removeRow(single, true), false);
  assert.equal(removeColumn(single, false), false);
  assert.deepEqual(single.rows, [['F']]);
});

test('handler keys keep the shipped order, and an empty list is left out', () => {
  const level = { name: 'L', handler: { Moves: 3 }, rows: [['F']], tutorial: null, extra: {} };
  setHandlerValue(level, 'BusList', ['Color2_Blue']);
  setHandlerValue(level, 'ItemTypes', 3);
  setHandlerValue(level, 'Extra', 1);
  assert.deepEqual(Object.keys(level.handler), ['ItemTypes', 'Moves', 'Extra', 'BusList']);
  setHandlerValue(level, 'BusList', []);
  assert.deepEqual(Object.keys(level.handler), ['ItemTypes', 'Moves', 'Extra']);
  assert.match(formatLevel(level), /"handler": \{"ItemTypes": 3, "Moves": 3, "Extra": 1\}/);
});
