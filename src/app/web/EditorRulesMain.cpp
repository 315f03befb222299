#include <emscripten.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "designer/ModelBotPlay.h"
#include "search/Solver.h"

// The level editor's plays (web/editor-worker.mjs runs this module in each Web Worker): the
// draft on the rules model, played by the bots of `simulate`. Nothing of the scene or platform/.

namespace {

std::optional<curbside::rules::RulesLevel> level;
std::string reply;  // the last text handed to the worker; valid until the next call

// The planning bot's iterations a tap: simulate's default for `planner`.
constexpr int kPlannerIterations = 200;

// The players of simulate's ladder by name: "greedy", "novice", "random", "planner".
std::optional<curbside::ModelBotSettings> PlayerNamed(const std::string& name) {
  using curbside::rules::BotPolicy;
  curbside::ModelBotSettings settings;
  if (name == "greedy") settings.policy = BotPolicy::Greedy;
  else if (name == "novice") settings.policy = BotPolicy::Novice;
  else if (name == "random") settings.policy = BotPolicy::Random;
  else if (name == "planner") settings.plannerIterations = kPlannerIterations;
  else return std::nullopt;
  return settings;
}

}  // namespace

extern "C" {
// Reads a level file's text into the model for the plays that follow. "" when it reads, else
// why the model cannot play it.
EMSCRIPTEN_KEEPALIVE const char* curbside_rules_prepare(const char* levelText) {
  using namespace curbside::rules;
  level.reset();
  LevelSpec spec;
  reply = LevelSpec::Read(levelText, spec);
  if (!reply.empty()) return reply.c_str();
  RulesLevel prepared;
  if (RulesLevel::From(spec, RulesScene{}, prepared, reply)) level = std::move(prepared);
  return reply.c_str();
}

// Plays seeds first .. first + count - 1 with the player `bot` ("greedy", "novice", "random",
// "planner"); a JSON array of the plays' results (PlayResult::ToJson, level "draft"). "null"
// without a level or with an unknown player.
EMSCRIPTEN_KEEPALIVE const char* curbside_rules_play(const char* bot, int first, int count, double mistakes,
                                                     int failures) {
  std::optional<curbside::ModelBotSettings> player = PlayerNamed(bot);
  if (!level || !player) return "null";
  curbside::ModelBotSettings settings = *player;
  settings.mistakes = mistakes;
  settings.progress.failures = failures;
  nlohmann::json plays = nlohmann::json::array();
  for (int seed = first; seed < first + count; ++seed) {
    curbside::PlayResult result = curbside::ModelBotPlay::Play(*level, seed, settings);
    result.level = "draft";
    plays.push_back(result.ToJson());
  }
  reply = plays.dump();
  return reply.c_str();
}

// The solver's verdict for the player who starts the level with `seed` (a new player: 1), within
// `seconds`: {"verdict": "won" | "no_win" | "unknown", "complete", "moves_left" (the best win's),
// "taps", "proof" (why nothing wins), "nodes", "seconds", "depth"}. "null" without a level.
EMSCRIPTEN_KEEPALIVE const char* curbside_rules_solve(int seed, double seconds) {
  using curbside::search::SolveResult;
  if (!level) return "null";
  curbside::search::Solver solver(*level, 18);
  const SolveResult result = solver.Solve(curbside::rules::Rules::Start(*level, seed), {seconds, INT64_C(1) << 62});
  const char* verdict = result.verdict == SolveResult::Verdict::Won     ? "won"
                        : result.verdict == SolveResult::Verdict::NoWin ? "no_win"
                                                                          : "unknown";
  reply = nlohmann::json{{"verdict", verdict},
                         {"complete", result.complete},
                         {"moves_left", result.movesLeft},
                         {"taps", result.moves.size()},
                         {"proof", result.proof},
                         {"nodes", result.nodes},
                         {"seconds", result.seconds},
                         {"depth", result.depthSearched}}
              .dump();
  return reply.c_str();
}
}

int main() { return 0; }
