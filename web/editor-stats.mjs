// The level editor's live figures: the draft played on the rules model by the bots of
// `simulate` in Web Workers (editor-worker.mjs), summarised and judged against a band as
// simulate's table does (LevelStats and CurveBands, in the editor's WebAssembly) and refined as
// the plays come in; and the solver's verdict for a new player's seed, in a worker of its own.
export const BOTS = ['novice', 'greedy', 'random'];
// The planning bot (simulate's `planner`, 200 iterations a tap) thinks hundreds of times longer
// a play: it plays a tenth as many seeds, in a worker of its own, one seed at a time.
export const PLANNER = 'planner';
// Plays per bot: 1000, as scripts/level-table plays each level, or the page address's
// ?plays=N (1 to 10000).
const PLAYS = (() => {
  const asked = Number(new URLSearchParams(location.search).get('plays'));
  return Number.isInteger(asked) && asked >= 1 && asked <= 10000 ? asked : 1000;
})();
const CHUNK = 10;          // seeds a worker plays per bot before it posts
const MISTAKES = 0.25;     // the novice's, as simulate's default
const PLAYER_SEED = 1;     // a new player's: the game seeds a level file with the saved level + 1
const SOLVE_SECONDS = 3;   // the solver's time for a draft
const PLANNER_PLAYS = Math.max(1, Math.round(PLAYS / 10));

export class LiveStats {
  // summarise({BOT: plays}) -> {bots: {BOT: simulate's figures}, misses: [of the band]};
  // onChange() after new results.
  constructor(summarise, onChange) {
    this.summarise = summarise;
    this.onChange = onChange;
    this.solver = null;
    this.solving = false;
    this.planner = new Worker(new URL('./editor-worker.mjs', import.meta.url), { type: 'module' });
    this.planner.onmessage = (event) => this.receive(event.data);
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
    this.plays = Object.fromEntries([...BOTS, PLANNER].map((bot) => [bot, []]));
    this.summaries = null;
    this.finished = 0;
    this.editAt = 0;
    this.firstFiguresMs = null;
    this.doneMs = null;
    this.plannerDoneMs = null;
    this.solved = null;
  }

  // The solver's worker; a search under way for an older draft is cut short with it.
  solverWorker() {
    if (this.solver && this.solving) {
      this.solver.terminate();
      this.solver = null;
    }
    if (!this.solver) {
      this.solver = new Worker(new URL('./editor-worker.mjs', import.meta.url), { type: 'module' });
      this.solver.onmessage = (event) => this.receive(event.data);
    }
    return this.solver;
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
    this.planner.postMessage({ type: 'play', id, text, bots: [PLANNER], seed: 1, plays: PLANNER_PLAYS, chunk: 1, worker: 0,
                               workers: 1, mistakes: MISTAKES, failures: 0, planner: true });
    this.solverWorker().postMessage({ type: 'solve', id, text, seed: PLAYER_SEED, seconds: SOLVE_SECONDS });
    this.solving = true;
  }

  // No plays for this draft (the check found errors).
  stop(reason) {
    const id = ++this.job;
    this.text = null;
    this.reset('stopped');
    this.reason = reason;
    for (const worker of [...this.workers, this.planner]) worker.postMessage({ type: 'stop', id });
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
    if (message.type === 'solved') {
      this.solving = false;
      this.solved = { seed: PLAYER_SEED, ...message.result, ms: performance.now() - this.editAt };
    } else if (message.type === 'done') {
      if (message.planner) {
        this.plannerDoneMs = performance.now() - this.editAt;
      } else if (++this.finished === this.workers.length) {
        this.status = 'done';
        this.doneMs = performance.now() - this.editAt;
      }
    } else {
      for (const [bot, results] of Object.entries(message.results)) this.plays[bot].push(...JSON.parse(results));
      if (this.firstFiguresMs === null) this.firstFiguresMs = performance.now() - this.editAt;
    }
    this.summaries = null;
    this.onChange();
  }

  // simulate's figures per bot for the plays so far, and what they miss of `band`.
  figures(band) {
    if (!this.summaries || this.summaries.band !== band) {
      const plays = Object.fromEntries([...BOTS, PLANNER].filter((bot) => this.plays[bot].length > 0)
        .map((bot) => [bot, this.plays[bot]]));
      this.summaries = { band, ...this.summarise(plays, band) };
      if (Object.keys(plays).length === 0) this.summaries.misses = null;
    }
    return this.summaries;
  }
}

