// The level editor's live figures: the draft played on the rules model by the bots of
// `simulate` in Web Workers (editor-worker.mjs), summarised as simulate's table does
// (LevelStats, in the editor's WebAssembly) and refined as the plays come in.
export const BOTS = ['novice', 'greedy', 'random'];
// Plays per bot: 1000, as scripts/level-table plays each level, or the page address's
// ?plays=N (1 to 10000).
const PLAYS = (() => {
  const asked = Number(new URLSearchParams(location.search).get('plays'));
  return Number.isInteger(asked) && asked >= 1 && asked <= 10000 ? asked : 1000;
})();
const CHUNK = 25;          // seeds a worker plays per bot before it posts
const MISTAKES = 0.25;     // the novice's, as simulate's default

export class LiveStats {
  // summarise(plays) -> simulate's figures for one bot's plays; onChange() after new results.
  constructor(summarise, onChange) {
    this.summarise = summarise;
    this.onChange = onChange;
    const count = Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1));
    this.workers = [];
    for (let i = 0; i < count; ++i) {
      const worker = new Worker(new URL('./editor-worker.mjs', import.meta.url), { type: 'module' });
      worker.onmessage = (event) => this.receive(event.data);
      worker.onerror = (event) => this.fail(`a worker stopped: ${event.message}`);
      this.workers.push(worker);
    }
    this.job = 0;
    this.text = null;
    this.reset('idle');
  }

  reset(status) {
    this.status = status;  // idle, running, done, stopped, refused
    this.reason = '';
    this.plays = Object.fromEntries(BOTS.map((bot) => [bot, []]));
    this.summaries = null;
    this.finished = 0;
    this.editAt = 0;
    this.firstFiguresMs = null;
    this.doneMs = null;
  }

  // Plays `text` (a level with no error) from scratch; `editAt` is the page's clock at the edit.
  start(text, editAt) {
    if (text === this.text && this.status !== 'stopped') return;
    this.text = text;
    this.reset('running');
    this.editAt = editAt;
    const id = ++this.job;
    this.workers.forEach((worker, i) => worker.postMessage({
      type: 'play', id, text, bots: BOTS, seed: 1, plays: PLAYS, chunk: CHUNK, worker: i,
      workers: this.workers.length, mistakes: MISTAKES, failures: 0,
    }));
  }

  // No plays for this draft (the check found errors).
  stop(reason) {
    const id = ++this.job;
    this.text = null;
    this.reset('stopped');
    this.reason = reason;
    for (const worker of this.workers) worker.postMessage({ type: 'stop', id });
  }

  fail(reason) {
    this.reset('refused');
    this.reason = reason;
    this.onChange();
  }

  receive(message) {
    if (message.id !== this.job) return;
    if (message.type === 'error') {
      this.fail(`the rules model cannot play this level: ${message.error}`);
      return;
    }
    if (message.type === 'done') {
      if (++this.finished === this.workers.length) {
        this.status = 'done';
        this.doneMs = performance.now() - this.editAt;
      }
    } else {
      for (const bot of BOTS) this.plays[bot].push(...JSON.parse(message.results[bot]));
      if (this.firstFiguresMs === null) this.firstFiguresMs = performance.now() - this.editAt;
    }
    this.summaries = null;
    this.onChange();
  }

  // simulate's figures per bot, for the plays so far.
  figures() {
    if (!this.summaries) {
      this.summaries = {};
      for (const bot of BOTS) if (this.plays[bot].length > 0) this.summaries[bot] = this.summarise(this.plays[bot]);
    }
    return this.summaries;
  }
}

const percent = (x) => `${Math.round(x * 100)} %`;

// What the figures miss of a band of levels/curve.bands; empty when they meet it. Null until
// the novice has played.
export function bandMisses(band, figures) {
  const novice = figures.novice;
  if (!band || !novice) return null;
  const misses = [];
  if (band.novice && (novice.win_rate < band.novice[0] || novice.win_rate > band.novice[1])) {
    misses.push(`novice wins ${percent(novice.win_rate)}, the band asks ${percent(band.novice[0])} – ${percent(band.novice[1])}`);
  }
  const movesLeft = novice.moves_left.p50;
  const [low, high] = band.moves_left_p50 || [null, null];
  if (movesLeft !== null && ((low !== null && movesLeft < low) || (high !== null && movesLeft > high))) {
    misses.push(`novice moves left (p50) ${movesLeft}, the band asks ${low ?? ''}${high === null ? ' or more' : ' – ' + high}`);
  }
  if (band.greedy_min !== undefined && figures.greedy && figures.greedy.win_rate < band.greedy_min) {
    misses.push(`greedy wins ${percent(figures.greedy.win_rate)}, the band asks at least ${percent(band.greedy_min)}`);
  }
  return misses;
}
