// The web game in a real browser: headless Chromium (Debian's, found on PATH) on a phone-sized
// portrait page with touch. Needs the web build (scripts/web --build-only); CURBSIDE_WEB_BUILD
// names its folder (default build-web). Pictures and timings go to that folder's browser-test/.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { address, serve } from '../../web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = path.resolve(root, process.env.CURBSIDE_WEB_BUILD || 'build-web');
const out = path.join(build, 'browser-test');
const { chromium } = createRequire(path.join(build, 'deps/npm/package.json'))('playwright-core');

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const frameTimeout = 120_000;

let server;
let browser;
let context;
let page;

before(async () => {
  mkdirSync(out, { recursive: true });
  server = await serve(path.join(build, 'src'));
  browser = await chromium.launch({
    executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
    // WebGL 2 on the CPU: there is no GPU here.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--mute-audio'],
  });
  context = await browser.newContext(phone);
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
  return page.evaluate(() => window.curbside.ready);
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

  // PLAY, touched.
  const play = await page.evaluate(() => window.curbside.buttonPoint('start'));
  assert.ok(play, 'a start button on the screen');
  await page.touchscreen.tap(play.x, play.y);
  const playing = await waitFor((s) => s.state === 'Playing', 'play to start');
  await page.waitForFunction(() => window.curbside.boardQuiet(), null, { timeout: frameTimeout });
  await page.screenshot({ path: path.join(out, 'phone-playing.png') });

  // A stack, touched: a move is spent and its group walks off the board to the bus or the dock.
  const stacks = await page.evaluate(() => window.curbside.pickableStacks());
  assert.ok(stacks.length > 0, 'a stack that may be tapped');
  const before = await state();
  await page.touchscreen.tap(stacks[0].x, stacks[0].y);
  const spent = await waitFor((s) => s.level.moves === before.level.moves - 1, 'the move to be spent');
  const arrived = await waitFor((s) => carried(s) > carried(before) || s.frame > spent.frame + 600,
                                'the group to reach the bus or the dock');
  assert.ok(carried(arrived) > carried(before), `passengers reached the bus or the dock: ${JSON.stringify(arrived)}`);
  assert.equal(playing.level.completed || playing.level.failed, false);

  // The bot plays the level to its end.
  const ended = await page.evaluate(() => window.curbside.playWithBot());
  assert.ok(ended.level.completed || ended.level.failed, `the level ended: ${JSON.stringify(ended.level)}`);
  await page.evaluate(() => window.curbside.saved());
  const saved = await state();
  assert.notDeepEqual(saved.progression, first.progression, 'the end of the level changed the progress');

  // A reload finds the progress kept in the browser's storage.
  await open();
  const reloaded = await state();
  assert.deepEqual(reloaded.progression, saved.progression);
  await page.screenshot({ path: path.join(out, 'phone-menu.png') });

  writeFileSync(path.join(out, 'timings.json'), JSON.stringify({ firstTapFrameMs: readyAt }, null, 2) + '\n');
});
