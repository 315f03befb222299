// node web/editor-measure.mjs [BUILD] [--edits N] [--level NAME]: measures the level editor of
// the built web game (BUILD, default build-web) in headless Chromium on a desktop-sized page:
// N edits (default 9) of level NAME (default first/11, a full 7 x 8 board), each a painted cell,
// and for each the time from the edit to the first figures of every bot, to all of their plays,
// and the check's time. Medians to stdout, the whole data as JSON to
// BUILD/browser-test/editor-measure.json.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { launchChromium } from './chromium.mjs';
import { address, serve } from './serve.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const [value] = args.splice(at, 2).slice(1);
  return value === undefined ? fallback : value;
};
const edits = Number(option('--edits', '9'));
const level = option('--level', 'first/11');
if (!Number.isInteger(edits) || edits < 1) {
  console.error('--edits needs a whole number >= 1');
  process.exit(2);
}
const build = path.resolve(args[0] || 'build-web');

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const server = await serve(path.join(build, 'src'));
const browser = await launchChromium(build);
try {
  const page = await (await browser.newContext({ viewport: { width: 1280, height: 860 } })).newPage();
  await page.goto(address(server) + 'editor.html');
  await page.waitForFunction(() => window.curbsideEditor, null, { timeout: 60_000 });
  await page.evaluate(() => window.curbsideEditor.ready);
  await page.selectOption('#shipped', level);
  await page.waitForFunction(() => window.curbsideEditor.stats().status === 'done', null, { timeout: 60_000 });
  const runs = [];
  for (let i = 0; i < edits; ++i) {
    // A cell of the second row painted a hole, then a stack again, by real pointer clicks.
    await page.keyboard.press(i % 2 === 0 ? 'h' : 's');
    await page.evaluate(() => window.curbsideEditor.drawn());
    const point = await page.evaluate((c) => window.curbsideEditor.cellPoint(1, c), (i >> 1) % 7);
    await page.mouse.click(point.x, point.y);
    await page.evaluate(() => window.curbsideEditor.drawn());
    const stats = await page.waitForFunction(() => {
      const s = window.curbsideEditor.stats();
      return s.status === 'done' || s.status === 'stopped' ? s : null;
    }, null, { timeout: 60_000 }).then((handle) => handle.jsonValue());
    const checkMs = await page.evaluate(() => window.curbsideEditor.checkMs());
    runs.push({ firstFiguresMs: stats.first_figures_ms, allPlaysMs: stats.all_plays_ms, checkMs,
                plays: stats.bots.novice ? stats.bots.novice.plays : 0 });
    process.stderr.write(`edit ${i + 1}: ${JSON.stringify(runs.at(-1))}\n`);
  }
  const measured = runs.filter((r) => r.firstFiguresMs !== null);
  const summary = {
    level, edits, workers: await page.evaluate(() => Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1))),
    firstFiguresMs: median(measured.map((r) => r.firstFiguresMs)),
    allPlaysMs: median(measured.map((r) => r.allPlaysMs)),
    checkMs: median(runs.map((r) => r.checkMs)),
  };
  console.log(`${level}, ${edits} edits, ${summary.workers} workers (medians): first figures ${summary.firstFiguresMs.toFixed(0)} ms ` +
              `after the edit, all plays ${summary.allPlaysMs.toFixed(0)} ms, check ${summary.checkMs.toFixed(1)} ms`);
  mkdirSync(path.join(build, 'browser-test'), { recursive: true });
  writeFileSync(path.join(build, 'browser-test', 'editor-measure.json'), JSON.stringify({ summary, runs }, null, 2) + '\n');
} finally {
  await browser.close();
  server.close();
}
