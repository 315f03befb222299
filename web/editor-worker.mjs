// A Web Worker of the level editor: plays the draft on the rules model (editor-rules.wasm, the
// C++ model and the bots of `simulate`) chunk by chunk and posts each chunk's results at once,
// or runs the solver on it. A new job replaces the plays under way between two chunks.
import createEditorRules from './editor-rules.mjs';

const core = createEditorRules().then((module) => ({
  prepare: module.cwrap('curbside_rules_prepare', 'string', ['string']),
  play: module.cwrap('curbside_rules_play', 'string', ['string', 'number', 'number', 'number', 'number']),
  solve: module.cwrap('curbside_rules_solve', 'string', ['number', 'number']),
}));

let current = 0;  // the job under way; older ones stop at their next chunk

// Lets the messages that came meanwhile (a newer job) in.
const yieldToMessages = () => new Promise((resolve) => setTimeout(resolve, 0));

// job: {type: 'play', id, text, bots, seed, plays, chunk, worker, workers, mistakes, failures}:
// this worker plays chunks worker, worker + workers, ... of seeds seed .. seed + plays - 1 with
// every bot. {type: 'solve', id, text, seed, seconds}: the solver's verdict for that seed (the
// search runs to its end or its time). {type: 'stop', id} stops the plays.
self.onmessage = async ({ data: job }) => {
  current = job.id;
  if (job.type !== 'play' && job.type !== 'solve') return;
  const { prepare, play, solve } = await core;
  if (job.id !== current) return;
  const error = prepare(job.text);
  if (error) {
    postMessage({ type: 'error', id: job.id, error });
    return;
  }
  if (job.type === 'solve') {
    postMessage({ type: 'solved', id: job.id, result: JSON.parse(solve(job.seed, job.seconds)) });
    return;
  }
  for (let chunk = job.worker; chunk * job.chunk < job.plays; chunk += job.workers) {
    const first = job.seed + chunk * job.chunk;
    const count = Math.min(job.chunk, job.plays - chunk * job.chunk);
    const results = {};
    for (const bot of job.bots) results[bot] = play(bot, first, count, job.mistakes, job.failures);
    postMessage({ type: 'results', id: job.id, results });
    await yieldToMessages();
    if (job.id !== current) return;
  }
  postMessage({ type: 'done', id: job.id, planner: job.planner === true });
};
