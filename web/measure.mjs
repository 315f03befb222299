// node web/measure.mjs [BUILD] [--loads N] [--level NAME] [--loads-only]: measures the built web game (BUILD,
// default build-web) in headless Chromium on a phone-sized page, each load in a fresh browser
// profile:
// - from page load to the first frame that takes a tap, over N loads (default 5): on a first
//   visit, and on a repeat visit with the network cut (the service worker's copy), with the
//   bytes the server sends a repeat visit online;
// - the frames of a busy moment of level NAME (default first/11, a full 7 x 8 board): PLAY,
//   then two front-row stacks tapped 0.35 s apart and 2 s of walking, docking and boarding;
//   and the frames of the bot playing that level to its end (not with --loads-only).
// Frame times are the game's own frame (update and draw calls) and the part of it in the
// navigation module, in ms. A summary goes to stdout, the whole data as JSON to
// BUILD/browser-test/measure.json. Progress on stderr.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { launchChromium, phone } from './chromium.mjs';
import { address, serve } from './serve.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const [value] = args.splice(at, 2).slice(1);
  if (value === undefined) {
    console.error(`${name} needs a value`);
    process.exit(2);
  }
  return value;
};
const loads = Number(option('--loads', '5'));
const loadsOnly = args.includes('--loads-only') && args.splice(args.indexOf('--loads-only'), 1).length > 0;
const level = option('--level', 'first/11');
if (!Number.isInteger(loads) || loads < 1) {
  console.error('--loads needs a whole number >= 1');
  process.exit(2);
}
const build = path.resolve(args[0] || 'build-web');
const timeout = 180_000;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(p * values.length))];

// The frames in `stats` (what window.curbside.frameStats() returns), summed up. "update" is a
// frame without its draw calls: the game, its navigation and its interface layout.
function summary(stats) {
  const update = stats.frame_ms.map((ms, i) => ms - stats.frame_draw_ms[i]);
  return {
    quality: stats.quality,
    render_interval: stats.render_interval,
    frames: stats.frames,
    median_ms: median(stats.frame_ms),
    p90_ms: percentile(stats.frame_ms, 0.9),
    longest_ms: stats.longest_ms,
    median_draw_ms: median(stats.frame_draw_ms),
    median_update_ms: median(update),
    p90_update_ms: percentile(update, 0.9),
    median_navigation_ms: median(stats.frame_navigation_ms),
    navigation_share: stats.navigation_ms / stats.total_ms,
    navigation_share_of_update: stats.navigation_ms / (stats.total_ms - stats.draw_ms),
    draw_share: stats.draw_ms / stats.total_ms,
  };
}

async function openPage(browser, query) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error));
  await page.goto(address(server) + query);
  await page.waitForFunction(() => window.curbside, null, { timeout });
  const readyMs = await page.evaluate(() => window.curbside.ready);
  if (!(await page.evaluate(() => window.crossOriginIsolated))) console.error('the page is not cross-origin isolated: its clock ticks in 0.1 ms');
  return { context, page, readyMs };
}

// Bytes of the bodies the server sends (their Content-Length), from when `sent.count` is set.
const sent = { count: false, bytes: 0, requests: 0 };
const server = await serve(path.join(build, 'src'), 0, (url, response) => {
  if (!sent.count) return;
  sent.requests += 1;
  response.on('finish', () => { sent.bytes += Number(response.getHeader('content-length') || 0); });
});
const browser = await launchChromium(build);
const result = { level, loads: [], offlineLoads: [], repeatVisit: null, busy: [], bot: null };
try {
  for (let i = 0; i < loads; i++) {
    const { context, readyMs } = await openPage(browser, '');
    result.loads.push(readyMs);
    console.error(`load ${i + 1}/${loads}: first frame that takes a tap at ${readyMs.toFixed(0)} ms`);
    await context.close();
  }
  {
    // A repeat visit: the first visit leaves the game with the service worker.
    const { context, page } = await openPage(browser, '');
    await page.waitForFunction(() => window.curbside.offline, null, { timeout });
    await page.evaluate(() => window.curbside.offline);
    sent.count = true;
    await page.reload();
    await page.waitForFunction(() => window.curbside, null, { timeout });
    await page.evaluate(() => window.curbside.ready);
    sent.count = false;
    result.repeatVisit = { requests: sent.requests, bytes: sent.bytes };
    console.error(`repeat visit online: ${sent.requests} requests, ${sent.bytes} bytes sent`);
    // Each later start opens the game afresh in the same profile, as a phone starts the app.
    await context.setOffline(true);
    await page.close();
    for (let i = 0; i < loads; i++) {
      const again = await context.newPage();
      await again.goto(address(server));
      await again.waitForFunction(() => window.curbside, null, { timeout });
      const readyMs = await again.evaluate(() => window.curbside.ready);
      await again.close();
      result.offlineLoads.push(readyMs);
      console.error(`offline load ${i + 1}/${loads}: first frame that takes a tap at ${readyMs.toFixed(0)} ms`);
    }
    await context.close();
  }
  for (let i = 0; i < (loadsOnly ? 0 : loads); i++) {
    const { context, page } = await openPage(browser, `?level=${encodeURIComponent(level)}`);
    await page.evaluate(() => window.curbside.run('press start\nwait 1'));
    await page.waitForFunction(() => window.curbside.boardQuiet(), null, { timeout });
    await page.evaluate(() => window.curbside.frameStats());
    await page.evaluate(() => window.curbside.run('tap 0 0\nwait 0.35\ntap 3 0\nwait 2'));
    const busy = summary(await page.evaluate(() => window.curbside.frameStats()));
    result.busy.push(busy);
    console.error(`busy moment ${i + 1}/${loads}: ${busy.frames} frames, median ${busy.median_ms.toFixed(2)} ms`);
    if (i === 0) {
      const ended = await page.evaluate(() => window.curbside.playWithBot());
      result.bot = { ...summary(await page.evaluate(() => window.curbside.frameStats())), completed: ended.level.completed };
      console.error(`bot play: ${result.bot.frames} frames`);
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

const out = path.join(build, 'browser-test');
mkdirSync(out, { recursive: true });
writeFileSync(path.join(out, 'measure.json'), JSON.stringify(result, null, 2) + '\n');
const ms = (v) => v.toFixed(2) + ' ms';
const pct = (v) => (100 * v).toFixed(1) + ' %';
const medianOf = (key) => median(result.busy.map((b) => b[key]));
console.log(`Page load to the first frame that takes a tap, median of ${loads}: ${result.loads.length ? median(result.loads).toFixed(0) : '-'} ms`);
console.log(`  (each: ${result.loads.map((v) => v.toFixed(0)).join(', ')} ms)`);
console.log(`Repeat visit offline, from the service worker, median of ${loads}: ${median(result.offlineLoads).toFixed(0)} ms`);
console.log(`  (each: ${result.offlineLoads.map((v) => v.toFixed(0)).join(', ')} ms)`);
console.log(`Repeat visit online: ${result.repeatVisit.requests} requests reached the server, ${result.repeatVisit.bytes} bytes of bodies sent`);
if (loadsOnly) process.exit(0);
console.log(`Busy moment of ${level} at quality ${result.busy[0].quality}, medians over ${loads} loads of each load's frames:`);
console.log(`  frame ${ms(medianOf('median_ms'))} (90th percentile ${ms(medianOf('p90_ms'))}), of it draw calls ${ms(medianOf('median_draw_ms'))}`);
console.log(`  update ${ms(medianOf('median_update_ms'))} (90th percentile ${ms(medianOf('p90_update_ms'))}), navigation ${ms(medianOf('median_navigation_ms'))}`);
console.log(`  navigation ${pct(medianOf('navigation_share'))} of the frame time, ${pct(medianOf('navigation_share_of_update'))} of the update`);
const bot = result.bot;
console.log(`Bot play of ${level} to its end (${bot.frames} frames, ${bot.completed ? 'won' : 'lost'}; at its end quality ${bot.quality}, drawn every ${bot.render_interval} frame(s)), medians:`);
console.log(`  frame ${ms(bot.median_ms)} (90th percentile ${ms(bot.p90_ms)}), draw calls ${ms(bot.median_draw_ms)}, update ${ms(bot.median_update_ms)}`);
console.log(`  (90th percentile ${ms(bot.p90_update_ms)}), navigation ${pct(bot.navigation_share)} of the frame time, ${pct(bot.navigation_share_of_update)} of the update`);
