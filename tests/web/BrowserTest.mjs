// The web game in a real browser: headless Chromium (Debian's, found on PATH) on a phone-sized
// portrait page with touch. Needs the web build (scripts/web --build-only); CURBSIDE_WEB_BUILD
// names its folder (default build-web). Pictures and timings go to that folder's browser-test/.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launchChromium, phone } from '../../web/chromium.mjs';
import { address, serve } from '../../web/serve.mjs';
import { stamp } from '../../web/stamp.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = path.resolve(root, process.env.CURBSIDE_WEB_BUILD || 'build-web');
const out = path.join(build, 'browser-test');
const frameTimeout = 120_000;
// The desktop build's program, whose `check` judges what the editor saves.
const nativeProgram = path.resolve(root, process.env.CURBSIDE_NATIVE_BUILD || 'build', 'src/curbside');

let server;
// The address paths that reached the server, so a test can tell what came from the network.
const served = [];
let browser;
let context;
let page;

before(async () => {
  mkdirSync(out, { recursive: true });
  server = await serve(path.join(build, 'src'), 0, (url) => served.push(url));
  browser = await launchChromium(build);
  context = await browser.newContext(phone);
  await context.addInitScript(() => {
    // Every vibration the page asks for, kept for the test to read.
    window.vibrations = [];
    navigator.vibrate = (pattern) => {
      window.vibrations.push(pattern);
      return true;
    };
    // Sound starts suspended until a gesture, as a phone's browser has it (headless Chromium
    // lets it start at once).
    const Base = window.AudioContext;
    window.AudioContext = class extends Base {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
    };
  });
  page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error));
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Loads the page and waits for the first frame that takes a tap; returns the page's clock then.
async function open() {
  await page.goto(address(server));
  await page.waitForFunction(() => window.curbside, null, { timeout: frameTimeout });
  const readyAt = await page.evaluate(() => window.curbside.ready);
  // The loading screen went all the way and made way for the game.
  const loading = await page.evaluate(() => {
    const screen = document.getElementById('loading');
    return { done: screen.classList.contains('done'), hidden: screen.getAttribute('aria-hidden'),
             progress: screen.querySelector('[role=progressbar]').getAttribute('aria-valuenow') };
  });
  assert.deepEqual(loading, { done: true, hidden: 'true', progress: '100' });
  return readyAt;
}

const state = () => page.evaluate(() => window.curbside.dumpState());

async function waitFor(predicate, what) {
  const deadline = Date.now() + frameTimeout;
  for (;;) {
    const value = await state();
    if (predicate(value)) return value;
    if (Date.now() > deadline) assert.fail(`timed out waiting for ${what}; state: ${JSON.stringify(value)}`);
    await page.waitForTimeout(100);
  }
}

// Passengers off the board: seated in the bus, waiting in the dock, or driven away.
const carried = (s) =>
  (s.bus ? s.bus.count : 0) + s.dock.reduce((sum, slot) => sum + slot.count, 0) + s.level.objective_counter;

test('a phone plays a level by touch offline after one visit; a second tab waits instead of writing over the progress', async () => {
  // One visit online keeps the game for playing offline; from here on nothing of the page
  // reaches the network. (The browser's own check for a newer worker, sw.js, passes the test's
  // offline switch; on a phone with no network it fails quietly.)
  await open();
  assert.equal(await page.evaluate(() => window.curbside.offline), true);
  // Chromium's own checks find the page installable (the test's profile is an incognito one,
  // where nothing installs).
  const devtools = await context.newCDPSession(page);
  const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
  assert.deepEqual((await devtools.send('Page.getAppManifest')).errors, []);
  await devtools.detach();
  await context.setOffline(true);
  served.length = 0;
  const fromNetwork = () => served.filter((url) => url !== '/sw.js');
  const readyAt = await open();
  const first = await state();
  assert.equal(first.state, 'Menu');
  // The game's sound is open on Web Audio and waits for a touch.
  const silent = await page.evaluate(() => window.curbside.sound());
  assert.ok(silent.length > 0, 'a Web Audio context');
  assert.ok(silent.every((s) => s === 'suspended'), `sound before the first touch: ${silent}`);

  // PLAY, touched: the touch starts the sound.
  const play = await page.evaluate(() => window.curbside.buttonPoint('start'));
  assert.ok(play, 'a start button on the screen');
  await page.touchscreen.tap(play.x, play.y);
  const playing = await waitFor((s) => s.state === 'Playing', 'play to start');
  await page.waitForFunction(() => window.curbside.sound().every((s) => s === 'running'), null,
                             { timeout: frameTimeout });
  await page.waitForFunction(() => window.curbside.boardQuiet(), null, { timeout: frameTimeout });
  await page.screenshot({ path: path.join(out, 'phone-playing.png') });

  // A stack, touched: a move is spent and its group walks off the board to the bus or the dock.
  const stacks = await page.evaluate(() => window.curbside.pickableStacks());
  assert.ok(stacks.length > 0, 'a stack that may be tapped');
  const before = await state();
  await page.evaluate(() => { window.vibrations.length = 0; });
  await page.touchscreen.tap(stacks[0].x, stacks[0].y);
  const spent = await waitFor((s) => s.level.moves === before.level.moves - 1, 'the move to be spent');
  const arrived = await waitFor((s) => carried(s) > carried(before) || s.frame > spent.frame + 600,
                                'the group to reach the bus or the dock');
  assert.ok(carried(arrived) > carried(before), `passengers reached the bus or the dock: ${JSON.stringify(arrived)}`);
  assert.equal(playing.level.completed || playing.level.failed, false);
  // The finger on the stack was felt: the phone vibrated with a pattern of its own.
  const felt = await page.evaluate(() => window.vibrations);
  assert.ok(felt.some((p) => [].concat(p).some((ms) => ms > 0)), `vibrations: ${JSON.stringify(felt)}`);

  // A second tab, opened in mid-level, says the game is open elsewhere and does not start.
  const second = await context.newPage();
  await second.goto(address(server));
  await second.waitForFunction(() => /open in another tab/.test(document.querySelector('#loading .note').textContent),
                               null, { timeout: frameTimeout });
  assert.equal(await second.evaluate(() => window.curbside), undefined);
  // The player goes back to the first tab (a tab in the background draws no frames).
  await page.bringToFront();

  // The level, played to its end by touch.
  await page.evaluate(() => window.curbside.frameStats());
  const ended = await playByTouch(page);
  const playFrames = await page.evaluate(() => window.curbside.frameStats());
  assert.ok(ended.level.completed || ended.level.failed, `the level ended: ${JSON.stringify(ended.level)}`);
  await page.evaluate(() => window.curbside.saved());
  const saved = await state();
  assert.notDeepEqual(saved.progression, first.progression, 'the end of the level changed the progress');

  // Each moment has its own rhythm (every preset was one buzz): the win's is two pulses.
  assert.ok(ended.level.completed, `the first level is won: ${JSON.stringify(ended.level)}`);
  await page.waitForFunction(() => window.vibrations.some((p) => [].concat(p).length === 3), null,
                             { timeout: frameTimeout });
  const rhythms = new Set((await page.evaluate(() => window.vibrations)).map((p) => JSON.stringify([].concat(p))));
  assert.ok(rhythms.size >= 3, `patterns of the play: ${[...rhythms].join(' ')}`);
  // The win lowers the output level; a pick of the next level is still felt (nothing vibrated
  // after a win for the rest of the session).
  await page.waitForFunction(() => window.curbside.buttonPoint('continue'), null, { timeout: frameTimeout });
  await page.touchscreen.tap(...Object.values(await page.evaluate(() => window.curbside.buttonPoint('continue'))));
  await page.waitForFunction(() => window.curbside.buttonPoint('start'), null, { timeout: frameTimeout });
  await page.touchscreen.tap(...Object.values(await page.evaluate(() => window.curbside.buttonPoint('start'))));
  const next = await waitFor((s) => s.state === 'Playing', 'the next level to start');
  await page.waitForFunction(() => window.curbside.boardQuiet(), null, { timeout: frameTimeout });
  const nextStacks = await page.evaluate(() => window.curbside.pickableStacks());
  await page.evaluate(() => { window.vibrations.length = 0; });
  await page.touchscreen.tap(nextStacks[0].x, nextStacks[0].y);
  await waitFor((s) => s.level.moves === next.level.moves - 1, 'the next level\'s move to be spent');
  const afterWin = await page.evaluate(() => window.vibrations);
  assert.ok(afterWin.some((p) => [].concat(p).some((ms) => ms > 0)), `vibrations after the win: ${JSON.stringify(afterWin)}`);

  // The first tab closes: the waiting one starts on the progress the first left, a setting it
  // saves keeps that progress, and a reload finds both kept in the browser's storage.
  await page.close();
  page = second;
  await page.bringToFront();
  await ready(page);
  assert.deepEqual((await state()).progression, saved.progression);
  await page.evaluate(() => window.curbside.run('press settings\npress toggle-sounds'));
  await page.evaluate(() => window.curbside.saved());
  await open();
  const reloaded = await state();
  assert.deepEqual(reloaded.progression, saved.progression);
  assert.equal(reloaded.settings.SoundsDisabled, true, JSON.stringify(reloaded.settings));
  assert.deepEqual(fromNetwork(), [], 'nothing of the page reached the network while offline');
  await page.screenshot({ path: path.join(out, 'phone-menu.png') });

  // Turning the phone is a screen change; the safe area follows the page's insets.
  const portrait = await page.evaluate(() => window.curbside.screen());
  assert.equal(portrait.orientation, 'Portrait');
  assert.deepEqual(portrait.safe_area, { x: 0, y: 0, width: portrait.width, height: portrait.height });
  await page.setViewportSize({ width: 844, height: 390 });
  await page.addStyleTag({ content: '#safe-area-probe { padding: 0 0 0 44px !important; }' });
  const turned = await page.waitForFunction(() => {
    const s = window.curbside.screen();
    return s.width > s.height && s.safe_area.x > 0 ? s : null;
  }, null, { timeout: frameTimeout }).then((handle) => handle.jsonValue());
  assert.equal(turned.orientation, 'LandscapeLeft');
  assert.equal(turned.width, 844 * phone.deviceScaleFactor);
  assert.equal(turned.safe_area.x, 44 * phone.deviceScaleFactor);
  assert.equal(turned.safe_area.width, turned.width - 44 * phone.deviceScaleFactor);

  // Sideways the board stands beside the road and dock: neighbouring stacks a thumb (44 CSS px)
  // apart, and a touch on one is taken there.
  await page.evaluate(() => window.curbside.run('press start'));
  const sideways = await waitFor((s) => s.state === 'Playing', 'play to start sideways');
  await page.waitForFunction(() => window.curbside.boardQuiet(), null, { timeout: frameTimeout });
  await page.waitForTimeout(500);
  const turnedStacks = await page.evaluate(() => window.curbside.pickableStacks());
  assert.ok(turnedStacks.length > 1, 'stacks that may be tapped sideways');
  let closest = Infinity;
  for (const [i, a] of turnedStacks.entries())
    for (const b of turnedStacks.slice(i + 1)) closest = Math.min(closest, Math.hypot(a.x - b.x, a.y - b.y));
  assert.ok(closest >= 44, `stacks ${closest.toFixed(1)} CSS px apart sideways`);
  await page.touchscreen.tap(turnedStacks[0].x, turnedStacks[0].y);
  await waitFor((s) => s.level.moves === sideways.level.moves - 1, 'the sideways touch to spend a move');
  await page.screenshot({ path: path.join(out, 'phone-landscape.png') });


  writeFileSync(path.join(out, 'timings.json'),
                JSON.stringify({ firstTapFrameMs: readyAt, touchPlayFrames: playFrames }, null, 2) + '\n');
});

test('a level named by the page address, played through the page hook\'s script and with the mouse', async () => {
  const own = await browser.newContext(phone);
  try {
    const named = await own.newPage();
    await named.goto(address(server) + '?level=first/03');
    await named.waitForFunction(() => window.curbside, null, { timeout: frameTimeout });
    const namedState = () => named.evaluate(() => window.curbside.dumpState());

    // The page hook plays --script lines: a bad one is refused with its line, a good one runs.
    await assert.rejects(named.evaluate(() => window.curbside.run('press start\nhop 3')), /script:2: unknown action 'hop'/);
    assert.equal((await namedState()).state, 'Menu');
    // A text too long for the hook is refused before it reaches the game (1.3 million characters
    // overwrote the game's memory and stopped every later frame); the game plays on.
    await assert.rejects(named.evaluate(() => window.curbside.run('wait 0\n'.repeat(200000))),
                         /a text of 1400000 characters; the page hook takes at most 65536/);
    await assert.rejects(named.evaluate(() => window.curbside.buttonPoint('x'.repeat(1300000))),
                         /the page hook takes at most 65536/);
    await named.evaluate(() => window.curbside.run('press start\nwait 0.5'));
    const playing = await namedState();
    assert.equal(playing.state, 'Playing');
    // Waiting room (first/03) carries 144 passengers, the first level 96.
    assert.equal(playing.level.objective_amount, 144);

    // A mouse click picks a stack as a touch does.
    await named.waitForFunction(() => window.curbside.boardQuiet(), null, { timeout: frameTimeout });
    const stacks = await named.evaluate(() => window.curbside.pickableStacks());
    assert.ok(stacks.length > 0, 'a stack that may be clicked');
    await named.mouse.click(stacks[0].x, stacks[0].y);
    await named.waitForFunction((moves) => window.curbside.dumpState().level.moves === moves - 1, playing.level.moves,
                                { timeout: frameTimeout });

    // The bot takes over through the hook and spends the next move itself (it plays on while
    // the checks below run).
    await named.evaluate(() => { window.curbside.playWithBot(); });
    await named.waitForFunction((moves) => window.curbside.dumpState().level.moves === moves - 2, playing.level.moves,
                                { timeout: frameTimeout });

    // The page to a screen reader: the loading screen is gone from it, the canvas has a name,
    // and axe-core finds nothing serious.
    await named.addScriptTag({ path: path.join(build, 'deps/npm/node_modules/axe-core/axe.min.js') });
    const audit = await named.evaluate(async () => {
      const result = await window.axe.run(document);
      return {
        serious: result.violations.filter((v) => ['serious', 'critical'].includes(v.impact)).map((v) => `${v.id}: ${v.help}`),
        loadingInTree: document.getElementById('loading').getAttribute('aria-hidden') !== 'true',
        canvasName: document.getElementById('canvas').getAttribute('aria-label'),
      };
    });
    assert.deepEqual(audit, { serious: [], loadingInTree: false, canvasName: 'Curbside game board' });

    // The tab hidden: no frame runs and the sound stops; shown again, both go on.
    const setVisible = (visible) => named.evaluate((shown) => {
      Object.defineProperty(document, 'hidden', { value: !shown, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: shown ? 'visible' : 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, visible);
    const framesOver = (count) => named.evaluate(async (n) => {
      const start = window.curbside.framesRun();
      for (let i = 0; i < n; ++i) await new Promise((resolve) => requestAnimationFrame(resolve));
      return window.curbside.framesRun() - start;
    }, count);
    await named.mouse.click(1, 1);  // a gesture, so the sound runs
    await named.waitForFunction(() => window.curbside.sound().every((s) => s === 'running'), null, { timeout: frameTimeout });
    await setVisible(false);
    assert.equal(await framesOver(10), 0);
    await named.waitForFunction(() => window.curbside.sound().every((s) => s === 'suspended'), null, { timeout: frameTimeout });
    await setVisible(true);
    assert.ok(await framesOver(10) > 0);
    await named.waitForFunction(() => window.curbside.sound().every((s) => s === 'running'), null, { timeout: frameTimeout });

    // A lost WebGL context stops the game and says so, with a retry.
    await named.evaluate(() => document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext());
    await named.waitForFunction(() => !document.querySelector('#loading .retry').hidden, null, { timeout: frameTimeout });
    assert.match(await named.evaluate(() => document.querySelector('#loading .note').textContent), /lost its graphics/);
  } finally {
    await own.close();
  }
});

test('a page address naming no level stops the start and says why', async () => {
  const own = await browser.newContext(phone);
  try {
    // A path out of the data, a template that is no level, a level that is not there.
    for (const name of ['../save/prefs', 'templates/Bus', 'first/99']) {
      const refused = await own.newPage();
      const errors = [];
      refused.on('console', (message) => errors.push(message.text()));
      await refused.goto(address(server) + '?level=' + encodeURIComponent(name));
      await refused.waitForFunction(() => /could not start/.test(document.querySelector('#loading .note').textContent),
                                    null, { timeout: frameTimeout });
      assert.ok(errors.some((e) => e.includes(`?level=${name}: no level of that name`)), `${name}: ${errors.join('\n')}`);
      assert.equal(await refused.evaluate(() => window.curbside), undefined);
      await refused.close();
    }
  } finally {
    await own.close();
  }
});

// The level editor on a desktop-sized page.
const desk = { viewport: { width: 1100, height: 640 } };

// 200 plays a bot instead of 1000: every draft is played, at a fifth of the cost.
async function openEditor(context) {
  const editor = await context.newPage();
  editor.on('pageerror', (error) => console.error('editor page error:', error));
  await editor.goto(address(server) + 'editor.html?plays=200');
  await editor.waitForFunction(() => window.curbsideEditor, null, { timeout: frameTimeout });
  await editor.evaluate(() => window.curbsideEditor.ready);
  return editor;
}

const editorLevel = (editor) => editor.evaluate(() => window.curbsideEditor.level());
const boardRows = (text) => JSON.parse(text).rows.map((row) => row.split(/\s+/));

// Drags the pointer over cells (row, column from 0), pressed from the first to the last.
async function paint(editor, cells) {
  await editor.evaluate(() => window.curbsideEditor.drawn());
  const points = [];
  for (const [row, column] of cells) points.push(await editor.evaluate(([r, c]) => window.curbsideEditor.cellPoint(r, c), [row, column]));
  await editor.mouse.move(points[0].x, points[0].y);
  await editor.mouse.down();
  for (const p of points.slice(1)) await editor.mouse.move(p.x, p.y, { steps: 3 });
  await editor.mouse.up();
}

test('the editor paints a board by pointer, plays it in the game, saves a file check passes, and keeps it over a reload', async () => {
  const own = await browser.newContext(desk);
  try {
    const editor = await openEditor(own);
    // A 5 x 4 board from the new level's 7 x 8.
    await editor.click('#new');
    for (let i = 0; i < 4; ++i) await editor.click('#row-back-remove');
    for (let i = 0; i < 2; ++i) await editor.click('#col-right-remove');
    assert.deepEqual(boardRows(await editorLevel(editor)), [
      ['S', 'S', 'S', 'S', 'S'], ['S', 'S', 'S', 'S', 'S'], ['S', 'S', 'S', 'S', 'S'], ['F', 'F', 'F', 'F', 'F']]);

    // Blue front stacks in one stroke (keys F and 2), then a blocked cell (key B).
    await editor.keyboard.press('f');
    await editor.keyboard.press('2');
    await paint(editor, [[3, 0], [3, 1], [3, 2]]);
    await editor.keyboard.press('b');
    await paint(editor, [[1, 2]]);
    const painted = boardRows(await editorLevel(editor));
    assert.deepEqual(painted[3], ['F2', 'F2', 'F2', 'F', 'F']);
    assert.equal(painted[1][2], '#');
    // A stroke is one edit: undo takes the blocked cell back, redo puts it there again.
    await editor.keyboard.press('Control+z');
    assert.equal(boardRows(await editorLevel(editor))[1][2], 'S');
    assert.deepEqual(boardRows(await editorLevel(editor))[3], ['F2', 'F2', 'F2', 'F', 'F']);
    await editor.keyboard.press('Control+y');
    assert.equal(boardRows(await editorLevel(editor))[1][2], '#');

    // The bots play each draft on the rules model in the page's workers: figures with intervals.
    const setField = async (id, value) => {
      await editor.fill(id, value);
      await editor.press(id, 'Enter');
      await editor.evaluate(() => window.curbsideEditor.drawn());
    };
    const figuresOf = () => editor.waitForFunction(() => {
      const stats = window.curbsideEditor.stats();
      return stats.bots.novice && stats.bots.greedy && stats.bots.random && stats.bots.planner ? stats : null;
    }, null, { timeout: frameTimeout }).then((handle) => handle.jsonValue());
    // 400 passengers in 6 moves: nobody wins.
    await setField('#field-Moves', '6');
    await setField('#field-ObjectiveAmount', '400');
    const hopeless = await figuresOf();
    for (const bot of ['novice', 'greedy', 'random', 'planner']) {
      const f = hopeless.bots[bot];
      assert.ok(f.plays > 0 && f.plays <= 200, `${bot}: ${JSON.stringify(f)}`);
      assert.equal(f.wins, 0, `${bot}: ${JSON.stringify(f)}`);
      assert.equal(f.moves_left.p50, null);
      // Wilson's 95 % interval of no win in n plays reaches z² / (n + z²).
      assert.ok(Math.abs(f.win_rate_high - 1.96 ** 2 / (f.plays + 1.96 ** 2)) < 1e-3, `${bot}: ${JSON.stringify(f)}`);
    }
    assert.ok(hopeless.band_misses.length > 0, 'a level nobody wins misses the medium band');
    // The solver proves it for a new player's seed.
    const solved = () => editor.waitForFunction(() => window.curbsideEditor.stats().solver, null, { timeout: frameTimeout })
      .then((handle) => handle.jsonValue());
    const proof = await solved();
    assert.equal(proof.verdict, 'no_win', JSON.stringify(proof));
    assert.equal(proof.seed, 1);
    assert.ok(proof.proof.length > 0);
    // One bus of eight from a blue front row: the greedy bot wins nearly always.
    await setField('#field-ObjectiveAmount', '8');
    const short = await figuresOf();
    for (const bot of ['novice', 'greedy', 'random', 'planner']) {
      const f = short.bots[bot];
      assert.ok(f.wins <= f.plays && Math.abs(f.win_rate - f.wins / f.plays) < 1e-4, `${bot}: ${JSON.stringify(f)}`);
      // The interval's ends are rounded apart from the rate: allow for the last digit.
      assert.ok(f.win_rate_low <= f.win_rate + 1e-9 && f.win_rate <= f.win_rate_high + 1e-9, `${bot}: ${JSON.stringify(f)}`);
    }
    assert.ok(short.bots.greedy.win_rate > 0.5, JSON.stringify(short.bots.greedy));
    assert.ok(short.design.choices_per_tap > 0, JSON.stringify(short.design));
    const win = await solved();
    assert.equal(win.verdict, 'won', JSON.stringify(win));
    assert.ok(win.moves_left >= 0 && win.moves_left < 6 && win.taps >= 1, JSON.stringify(win));
    assert.ok(short.first_figures_ms > 0);
    const level = await editorLevel(editor);
    assert.match(level, /"Moves": 6, "ObjectiveAmount": 8,/);
    assert.deepEqual(await editor.evaluate(() => window.curbsideEditor.findings()), []);

    // Play now: the game itself plays the draft as a new player, in the editor's page.
    await editor.click('#play-now');
    const game = await (async () => {
      for (;;) {
        const frame = editor.frames().find((f) => f.url().includes('draft=editor'));
        if (frame) return frame;
        await editor.waitForEvent('framenavigated', { timeout: frameTimeout });
      }
    })();
    await game.waitForFunction(() => window.curbside, null, { timeout: frameTimeout });
    const ended = await game.evaluate(() => window.curbside.playWithBot());
    assert.equal(ended.level.objective_amount, 8);
    assert.ok(ended.level.completed, `the bot won the short level: ${JSON.stringify(ended.level)}`);
    await editor.screenshot({ path: path.join(out, 'editor-play-now.png') });
    // The game's link goes back to the editor, with the level as it was.
    await game.click('#editor-link');
    await editor.waitForSelector('#play', { state: 'hidden', timeout: frameTimeout });
    assert.equal(await editorLevel(editor), level);
    await editor.screenshot({ path: path.join(out, 'editor.png') });

    // Save writes the level file, which the game's own check passes.
    const [download] = await Promise.all([editor.waitForEvent('download'), editor.click('#save')]);
    const saved = path.join(out, 'editor-saved.json');
    await download.saveAs(saved);
    assert.equal(readFileSync(saved, 'utf8'), level);
    execFileSync(nativeProgram, ['check', saved], { stdio: 'pipe' });

    // The work in progress is there after a reload, undo history and all.
    await editor.evaluate(() => window.curbsideEditor.saved());
    await editor.reload();
    await editor.waitForFunction(() => window.curbsideEditor, null, { timeout: frameTimeout });
    await editor.evaluate(() => window.curbsideEditor.ready);
    assert.equal(await editorLevel(editor), level);
    await editor.keyboard.press('Control+z');
    assert.match(await editorLevel(editor), /"Moves": 6, "ObjectiveAmount": 400,/);
  } finally {
    await own.close();
  }
});

test('the editor opens a broken file and shows each finding on its cell', async () => {
  const own = await browser.newContext(desk);
  try {
    const editor = await openEditor(own);
    const broken = JSON.stringify({ name: 'Broken', handler: { ItemTypes: 3, Movs: 5 }, rows: ['S S S', 'S X S', 'F F5 F'] });
    await editor.setInputFiles('#file', { name: 'broken.json', mimeType: 'application/json', buffer: Buffer.from(broken) });
    await editor.waitForFunction(() => document.querySelectorAll('#findings li.error').length === 3, null,
                                 { timeout: frameTimeout });
    const findings = await editor.evaluate(() => window.curbsideEditor.findings());
    const at = (row, column) => findings.filter((f) => f.row === row && f.column === column).map((f) => f.text);
    assert.deepEqual(at(2, 2), ["unknown token 'X'"]);
    assert.deepEqual(at(3, 2), ['colour Color5_Purple outside ItemTypes 3']);
    assert.deepEqual(at(0, 0), ["handler: unknown key 'Movs'"]);
    // Each is drawn on its cell; the file's own only in the list.
    const marks = () => editor.evaluate(() => [...document.querySelectorAll('#board .finding')]
      .map((m) => `${m.dataset.row}:${m.dataset.column}`).sort());
    assert.deepEqual(await marks(), ['2:2', '3:2']);
    const listed = await editor.evaluate(() => [...document.querySelectorAll('#findings li')].map((li) => li.textContent));
    assert.ok(listed.includes("error: handler: unknown key 'Movs'"), listed.join('\n'));
    // The game would refuse it: Play now waits for the errors to be mended.
    assert.equal(await editor.isDisabled('#play-now'), true);
    // The board is the file's as it is, X and all.
    assert.deepEqual(boardRows(await editorLevel(editor)), [['S', 'S', 'S'], ['S', 'X', 'S'], ['F', 'F5', 'F']]);
    await editor.screenshot({ path: path.join(out, 'editor-broken.png') });

    // A finding about a whole row is drawn on the row.
    await editor.evaluate(() => window.curbsideEditor.load('{"name": "Short", "rows": ["S S S", "F F"]}'));
    await editor.waitForFunction(() => document.querySelector('#board .finding[data-row="2"][data-column="0"]'), null,
                                 { timeout: frameTimeout });
    assert.deepEqual(await editor.evaluate(() => window.curbsideEditor.findings().map((f) => [f.row, f.column, f.text])),
                     [[2, 0, '2 cells, but row 1 has 3']]);
    await editor.screenshot({ path: path.join(out, 'editor-broken.png') });
  } finally {
    await own.close();
  }
});

// A small phone (360 x 640 CSS px at 1x): the scenarios below draw at a fifth of the pixels.
const smallPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

const stateOf = (p) => p.evaluate(() => window.curbside.dumpState());
const noticeOf = (p) => p.evaluate(() => {
  const notice = document.getElementById('notice');
  return notice.hidden ? '' : notice.querySelector('.text').textContent;
});

// Waits for the game's first frame that takes a tap; across the page's own reload (a new build
// taking over) too.
async function ready(p) {
  for (;;) {
    try {
      await p.waitForFunction(() => window.curbside, null, { timeout: frameTimeout });
      return await p.evaluate(() => window.curbside.ready);
    } catch (error) {
      if (!/context was destroyed|navigation/i.test(error.message)) throw error;
    }
  }
}

// Plays the level to its end by touch: PLAY, then, whenever the board is quiet, the stacks that
// may be tapped in turn until one takes the tap (a finger on a small phone can land on the
// stack behind). Resolves with the state at the end.
async function playByTouch(p) {
  if ((await stateOf(p)).state === 'Menu') {
    const play = await p.evaluate(() => window.curbside.buttonPoint('start'));
    await p.touchscreen.tap(play.x, play.y);
  }
  for (;;) {
    await p.waitForFunction(() => {
      const s = window.curbside.dumpState();
      return s.level.completed || s.level.failed || (s.state === 'Playing' && window.curbside.boardQuiet());
    }, null, { timeout: frameTimeout });
    const s = await stateOf(p);
    if (s.level.completed || s.level.failed) return s;
    for (const stack of await p.evaluate(() => window.curbside.pickableStacks())) {
      const frame = await p.evaluate(() => window.curbside.framesRun());
      await p.touchscreen.tap(stack.x, stack.y);
      // Taken: a move is spent. Not taken: half a second of frames go by with nothing moving.
      const taken = await p.waitForFunction(([moves, tappedAt]) => {
        const now = window.curbside.dumpState();
        if (now.level.moves < moves || now.level.completed || now.level.failed) return 'taken';
        return window.curbside.framesRun() > tappedAt + 30 && window.curbside.boardQuiet() ? 'missed' : null;
      }, [s.level.moves, frame], { timeout: frameTimeout }).then((handle) => handle.jsonValue());
      if (taken === 'taken') break;
    }
  }
}

// The analytics lines the game has in its save folder.
const analyticsOf = (p) => p.evaluate(() => {
  try {
    return FS.readFile('/save/analytics.ndjson', { encoding: 'utf8' }).trim().split('\n').map((line) => JSON.parse(line));
  } catch {
    return [];
  }
});

// The pages' files of the build copied into a folder of their own, to be served and changed.
function copyOfBuild() {
  const from = path.join(build, 'src');
  const to = mkdtempSync(path.join(os.tmpdir(), 'curbside-build-'));
  const { files, served } = JSON.parse(readFileSync(path.join(from, 'build.json'), 'utf8'));
  for (const file of [...Object.keys(files), ...served, 'build.json', 'sw.js']) {
    mkdirSync(path.dirname(path.join(to, file)), { recursive: true });
    copyFileSync(path.join(from, file), path.join(to, file));
    // Its brotli copy after it, so the stamp below compresses only what changed.
    if (existsSync(path.join(from, file + '.br'))) copyFileSync(path.join(from, file + '.br'), path.join(to, file + '.br'));
  }
  return to;
}

test('a tab closed in mid-level keeps its game_started; a new build is taken on at the next start, after the page said so', async () => {
  const folder = copyOfBuild();
  const own = await browser.newContext(smallPhone);
  const other = await serve(folder);
  try {
    // PLAY, and the tab closes in mid-level: the next start finds the line of the level's start.
    const closed = await own.newPage();
    await closed.goto(address(other));
    await ready(closed);
    const play = await closed.evaluate(() => window.curbside.buttonPoint('start'));
    await closed.touchscreen.tap(play.x, play.y);
    await closed.waitForFunction(() => window.curbside.dumpState().state === 'Playing', null, { timeout: frameTimeout });
    await closed.evaluate(() => window.curbside.saved());
    assert.equal(await closed.evaluate(() => window.curbside.offline), true);
    await closed.close();
    const p = await own.newPage();
    await p.goto(address(other));
    await ready(p);
    const started = await analyticsOf(p);
    assert.deepEqual(started.map((line) => [line.event, line.level]), [['game_started', 'LEVEL_0001']], JSON.stringify(started));

    const marker = () => p.evaluate(() => document.querySelector('meta[name=curbside-test-build]')?.content ?? null);

    // The next build: a changed page, stamped again.
    const page = path.join(folder, 'index.html');
    writeFileSync(page, readFileSync(page, 'utf8').replace('<title>', '<meta name="curbside-test-build" content="2">\n<title>'));
    await stamp(folder, path.join(root, 'web/page-files.txt'), path.join(root, 'web/sw.js'));

    // A start finds it and says so, still wholly on the old files.
    await p.reload();
    await ready(p);
    await p.waitForFunction(() => /new version/.test(document.querySelector('#notice .text').textContent) &&
                              !document.getElementById('notice').hidden, null, { timeout: frameTimeout });
    assert.equal(await marker(), null);

    // The start after it is on the new build.
    await p.reload();
    await ready(p);
    assert.equal(await marker(), '2');
    assert.equal(await noticeOf(p), '');
  } finally {
    await own.close();
    other.close();
    rmSync(folder, { recursive: true, force: true });
  }
});

test('a load that fails says why in the page, with a retry that loads the game', async () => {
  // Without the service worker, so the test's routes see every request.
  const own = await browser.newContext({ ...smallPhone, serviceWorkers: 'block' });
  const stop = (route) => route.abort('internetdisconnected');
  const cases = [
    { name: 'the data file blocked', file: '**/curbside.data', route: stop, says: /could not download/ },
    { name: 'the script blocked', file: '**/curbside.js', route: stop, says: /could not download/ },
    { name: 'the module blocked', file: '**/curbside.wasm', route: stop, says: /could not download/ },
    { name: 'the navigation module missing', file: '**/recast-navigation.wasm.wasm',
      route: (route) => route.fulfill({ status: 404 }), says: /could not download/ },
    { name: 'a corrupt module', file: '**/curbside.wasm',
      route: (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body: Buffer.from('\0asm not a module') }),
      says: /arrived damaged/ },
    // The answer never comes (the download stops); the page waits 2 s instead of 15 here.
    { name: 'a download that stops', file: '**/curbside.data', route: () => {}, stallMs: 2000, says: /download stopped/ },
    { name: 'no WebGL', init: () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return /webgl/.test(type) ? null : getContext.call(this, type, ...rest);
      };
    }, says: /needs WebGL 2/ },
  ];
  try {
    for (const c of cases) {
      const p = await own.newPage();
      if (c.file) await p.route(c.file, c.route);
      if (c.init) await p.addInitScript(c.init);
      if (c.stallMs) await p.addInitScript((ms) => { window.curbsideStallMs = ms; }, c.stallMs);
      const started = Date.now();
      await p.goto(address(server), { waitUntil: 'commit' });
      await p.waitForFunction(() => !document.querySelector('#loading .retry').hidden, null, { timeout: frameTimeout });
      const shown = await p.evaluate(() => ({
        note: document.querySelector('#loading .note').textContent,
        role: document.querySelector('#loading .note').getAttribute('role'),
        retry: document.querySelector('#loading .retry').textContent,
      }));
      assert.match(shown.note, c.says, c.name);
      assert.deepEqual([shown.role, shown.retry], ['alert', 'Try again'], c.name);
      assert.ok(Date.now() - started < 15_000, `${c.name}: said within the stated time`);
      if (c === cases[0]) {
        // Try again, with the data file back: the game loads, and once it runs no watch of the
        // load fires (here after 0.3 s instead of 60).
        await p.unroute(c.file);
        await p.addInitScript(() => { window.curbsideStartMs = 300; });
        await p.click('#loading .retry');
        await ready(p);
        await p.waitForFunction(() => window.curbside.framesRun() > 30, null, { timeout: frameTimeout });
        assert.equal(await p.evaluate(() => window.curbsideBoot.failed()), null);
      }
      await p.close();
    }

    // Storage blocked: the game plays and says once that progress will not be kept.
    const p = await own.newPage();
    await p.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
    await p.goto(address(server));
    await ready(p);
    assert.equal(await p.evaluate(() => window.curbside.storage()), 'none');
    assert.match(await noticeOf(p), /Progress will not be kept/);
    await p.close();
  } finally {
    await own.close();
  }
});
