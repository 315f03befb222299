// A Web Worker of the level editor: plays the draft on the rules model (editor-rules.wasm, the
// C++ model and the bots of `simulate`) chunk by chunk and posts each chunk's results at once.
// A new job replaces the one under way between two chunks.
import createEditorRules from './editor-rules.mjs';

const core = createEditorRules().then((module) => ({
  prepare: module.cwrap('curbside_rules_prepare', 'string', ['string']),
  play: module.cwrap('curbside_rules_play', 'string', ['string', 'number', 'number', 'number', 'number']),
}));

let current = 0;  // the job under way; older ones stop at their next chunk

// Lets the messages that came meanwhile (a newer job) in.
const yieldToMessages = () => new Promise((resolve) => setTimeout(resolve, 0));

// job: {type: 'play', id, text, bots, seed, plays, chunk, worker, workers, mistakes, failures}:
// this worker plays chunks worker, worker + workers, ... of seeds seed .. seed + plays - 1 with
// every bot. {type: 'stop', id} stops it.
self.onmessage = async ({ data: job }) => {
  current = job.id;
  if (job.type !== 'play') return;
  const { prepare, play } = await core;
  if (job.id !== current) return;
  const error = prepare(job.text);
  if (error) {
    postMessage({ type: 'error', id: job.id, error });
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
  postMessage({ type: 'done', id: job.id });
};
