// The rules model against the game: one settled tap and one whole greedy play on the model of
// first/02, first/11 and first/30, beside the game's play of the same level and seed (start-up
// excluded). The counter state_bytes is the size of a state, what a search copies per node.
#include <array>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "app/GameSession.h"
#include "designer/LevelSelection.h"
#include "designer/PlayRunner.h"
#include "designer/ModelLevel.h"
#include "rules/Rules.h"
#include "search/ModelPlay.h"

namespace curbside {
namespace {

constexpr std::int32_t kSeed = 1;
const char* const kLevels[] = {"first/02", "first/11", "first/30"};

LaunchOptions BenchOptions() {
  LaunchOptions options;
  options.headless = true;
  options.consoleLog = false;
  options.memoryStore = true;
  return options;
}

// The shipped level by name, as simulate plays it (its saved level in the play order).
std::optional<SimulatedLevel> ShippedLevel(GameSession& session, const std::string& name) {
  DataErrors errors;
  if (!session.Boot(errors)) return std::nullopt;
  for (const SimulatedLevel& level : LevelSelection::InPlayOrder(session.engine().Templates(), GameSession::kMainScene))
    if (level.name == name) return level;
  return std::nullopt;
}

// The model's level of a shipped level; null when it does not read.
std::unique_ptr<ModelLevel> ModelOf(GameSession& session, const SimulatedLevel& level, benchmark::State& state) {
  std::string error;
  std::unique_ptr<ModelLevel> model = ModelLevel::Of(level, session.DataDir().string(), error);
  if (!model) state.SkipWithError(error.c_str());
  return model;
}

// One tap of the greedy bot's choice on the level's start, settled, on a copy of the state.
void BM_RulesTap(benchmark::State& state) {
  GameSession session(BenchOptions());
  const auto level = ShippedLevel(session, kLevels[state.range(0)]);
  if (!level) return state.SkipWithError("no such level");
  const std::unique_ptr<ModelLevel> modelLevel = ModelOf(session, *level, state);
  if (!modelLevel) return;
  const rules::RulesLevel* model = &modelLevel->Level();
  const rules::RulesState start = modelLevel->Start(kSeed, 0, 0);
  static rules::BotView view;
  rules::Rules::FillBotView(*model, start, view);
  const int cell = view.stacks[static_cast<std::size_t>(rules::BotChoice::Greedy(view))].id;
  for (auto _ : state) {
    rules::RulesState s = start;
    const rules::TapEvents events = rules::Rules::Tap(*model, s, cell);
    benchmark::DoNotOptimize(events.refillCount);
    benchmark::DoNotOptimize(s);
  }
  state.SetLabel(level->name);
  state.counters["state_bytes"] = static_cast<double>(sizeof(rules::RulesState));
}
BENCHMARK(BM_RulesTap)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A whole play of the greedy bot on the model, from the start to the level's end: its choice
// (BotChoice) and its taps, without the design measures.
void BM_RulesPlay(benchmark::State& state) {
  GameSession session(BenchOptions());
  const auto level = ShippedLevel(session, kLevels[state.range(0)]);
  if (!level) return state.SkipWithError("no such level");
  const std::unique_ptr<ModelLevel> modelLevel = ModelOf(session, *level, state);
  if (!modelLevel) return;
  const rules::RulesState start = modelLevel->Start(kSeed, 0, 0);
  std::int64_t taps = 0;
  for (auto _ : state) {
    const search::ModelPlay play =
        search::ModelPlay::Bot(modelLevel->Level(), start, rules::BotPolicy::Greedy, 0.0, kSeed, false);
    taps += play.taps;
  }
  state.SetLabel(level->name);
  state.counters["taps"] = benchmark::Counter(static_cast<double>(taps), benchmark::Counter::kAvgIterations);
  state.counters["state_bytes"] = static_cast<double>(sizeof(rules::RulesState));
}
BENCHMARK(BM_RulesPlay)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The same play in the game: the scene, its walks and its buses, frame by frame.
void BM_GamePlay(benchmark::State& state) {
  GameSession session(BenchOptions());
  const auto level = ShippedLevel(session, kLevels[state.range(0)]);
  if (!level) return state.SkipWithError("no such level");
  PlayRunner runner(session, PlaySettings{});
  std::int64_t taps = 0;
  for (auto _ : state) {
    const PlayResult result = runner.Play(*level, kSeed);
    taps += result.taps;
  }
  state.SetLabel(level->name);
  state.counters["taps"] = benchmark::Counter(static_cast<double>(taps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GamePlay)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace curbside

BENCHMARK_MAIN();
