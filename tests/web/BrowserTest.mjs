// The web game in a real browser: headless Chromium (Debian's, found on PATH) on a phone-sized
// portrait page with touch. Needs the web build (scripts/web --build-only); CURBSIDE_WEB_BUILD
// names its folder (default build-web). Pictures and timings go to that folder's browser-test/.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launchChromium, phone } from '../../web/chromium.mjs';
import { address, serve } from '../../web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = path.resolve(root, process.env.CURBSIDE_WEB_BUILD || 'build-web');
const out = path.join(build, 'browser-test');
const frameTimeout = 120_000;

let server;
let browser;
let context;
let page;

before(async () => {
  mkdirSync(out, { recursive: true });
  server = await serve(path.join(build, 'src'));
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
    return { done: screen.classList.contains('done'), progress: screen.getAttribute('aria-valuenow') };
  });
  assert.deepEqual(loading, { done: true, progress: '100' });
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

test('a phone plays a level by touch and with the bot, and a reload keeps the progress', async () => {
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

  // The bot plays the level to its end.
  await page.evaluate(() => window.curbside.frameStats());
  const ended = await page.evaluate(() => window.curbside.playWithBot());
  const botFrames = await page.evaluate(() => window.curbside.frameStats());
  assert.ok(ended.level.completed || ended.level.failed, `the level ended: ${JSON.stringify(ended.level)}`);
  await page.evaluate(() => window.curbside.saved());
  const saved = await state();
  assert.notDeepEqual(saved.progression, first.progression, 'the end of the level changed the progress');

  // A reload finds the progress kept in the browser's storage.
  await open();
  const reloaded = await state();
  assert.deepEqual(reloaded.progression, saved.progression);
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
  await page.screenshot({ path: path.join(out, 'phone-landscape.png') });


  writeFileSync(path.join(out, 'timings.json'),
                JSON.stringify({ firstTapFrameMs: readyAt, botPlayFrames: botFrames }, null, 2) + '\n');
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
