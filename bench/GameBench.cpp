// Cost of the game itself, headless: one frame of a busy level next to the crowd update alone in
// that same state, and how fast a whole bot play runs (game seconds per wall-clock second).
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "app/GameScriptTargets.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "flow/ItemComponent.h"
#include "platform/core/SettingsStore.h"

namespace curbside {
namespace {

constexpr double kDt = 1.0 / 60.0;
// Frames measured after the taps below: the walk of both groups and the boarding.
constexpr int kBusyFrames = 60;

// A full 7 x 8 board. Blue (1) waits at the stop; the blue group of the front row and the row
// behind is five stacks, twenty passengers: eight seats and twelve standing. The pink pair goes
// to the dock.
constexpr const char* kBusyLevel = R"({
  "name": "Bench busy board",
  "handler": {"ItemTypes": 4, "Moves": 50, "ObjectiveAmount": 500,
              "BusList": ["Color2_Blue", "Color1_Pink", "Color3_Yellow"]},
  "rows": [
    "S   S   S   S   S   S   S",
    "S   S   S   S   S   S   S",
    "S   S   S   S   S   S   S",
    "S   S   S   S   S   S   S",
    "S   S   S   S   S   S   S",
    "S   S   S   S   S   S   S",
    "S2  S2  S3  S3  S4  S4  S3",
    "F2  F2  F2  F1  F1  F3  F4"
  ]
})";
constexpr const char* kBusyScript = "press start\nwait 1\ntap 0 0\nwait 0.35\ntap 3 0\nframes 5\n";

// A directory of this process under the temp dir, emptied on creation, removed at the end.
class BenchDir {
 public:
  explicit BenchDir(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("curbside-bench-" + name + "-" + std::to_string(::getpid()))) {
    Reset();
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  void Reset() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::unique_ptr<GameSession> BootGame(const std::filesystem::path& saveDir, const std::string& levelFile,
                                      benchmark::State& state) {
  LaunchOptions options;
  options.headless = true;
  options.consoleLog = false;
  options.saveDir = saveDir.string();
  options.levelFile = levelFile;
  auto session = std::make_unique<GameSession>(options);
  DataErrors errors;
  if (session->Boot(errors)) return session;
  state.SkipWithError(errors.Messages().empty() ? "boot failed" : errors.Messages().front().c_str());
  return nullptr;
}

// The busy level booted and played up to its busy moment: both groups walking, the bus boarding.
class BusyGame {
 public:
  explicit BusyGame(benchmark::State& state) : dir_("busy") {
    const std::filesystem::path level = dir_.Path() / "busy.json";
    std::ofstream(level) << kBusyLevel;
    Stage(level, state);
  }
  bool Ok() const { return session_ != nullptr; }
  Engine& E() { return session_->engine(); }
  void Frame() { session_->Frame(kDt); }
  int Walkers() {
    int walking = 0;
    for (const ItemComponent* passenger : E().scenes().FindObjectsOfType<ItemComponent>())
      walking += passenger->Moving || passenger->IsGoingToBus() || passenger->IsGoingToDock();
    return walking;
  }

 private:
  void Stage(const std::filesystem::path& level, benchmark::State& state) {
    session_ = BootGame(dir_.Path() / "save", level.string(), state);
    if (!session_) return;
    std::vector<ScriptAction> actions;
    DataErrors errors;
    ParseScript(kBusyScript, "busy script", actions, errors);
    ScriptRunner runner(std::move(actions), 0.0);
    GameScriptTargets targets(E());
    while (runner.BeforeFrame(E(), targets)) Frame();
  }

  BenchDir dir_;
  std::unique_ptr<GameSession> session_;
};

// Everything one frame does (input, ticks, routines, tweens, navigation, late ticks, destroys)
// over the kBusyFrames frames after the taps, staging the game afresh (untimed) after each run
// of them, so every measured frame is as busy as the others.
void BM_BusyLevelFrame(benchmark::State& state) {
  std::unique_ptr<BusyGame> game;
  int framesLeft = 0;
  double walkers = 0;
  double agents = 0;
  std::int64_t stagings = 0;
  for (auto _ : state) {
    if (framesLeft == 0) {
      state.PauseTiming();
      game.reset();
      game = std::make_unique<BusyGame>(state);
      if (!game->Ok()) {
        state.ResumeTiming();
        break;
      }
      framesLeft = kBusyFrames;
      walkers += game->Walkers();
      agents += game->E().navigation().World().EnabledAgentCount();
      ++stagings;
      state.ResumeTiming();
    }
    game->Frame();
    --framesLeft;
  }
  if (stagings > 0) {
    state.counters["walkers"] = walkers / static_cast<double>(stagings);
    state.counters["agents"] = agents / static_cast<double>(stagings);
  }
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMicrosecond);

// The crowd's share of those frames: the navigation world's update alone, in exactly the state
// of each of them. The game repeats itself frame for frame, so every iteration stages it again
// (untimed), plays it up to the next of the kBusyFrames frames and times one update there.
void BM_BusyLevelCrowdUpdateOnly(benchmark::State& state) {
  int offset = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<BusyGame>(state);
    if (!game->Ok()) {
      state.ResumeTiming();
      break;
    }
    for (int i = 0; i < offset; ++i) game->Frame();
    offset = (offset + 1) % kBusyFrames;
    NavWorld& world = game->E().navigation().World();
    state.ResumeTiming();
    world.Update(static_cast<float>(kDt));
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
// Every one of the frames, twice.
BENCHMARK(BM_BusyLevelCrowdUpdateOnly)->Iterations(2 * kBusyFrames)->Unit(benchmark::kMicrosecond);

// A whole level played by the bot from a save that has won `range(0)` levels: boot untimed,
// then frames until the bot is done. The counter is game seconds per wall-clock second.
void BM_BotPlaysLevel(benchmark::State& state) {
  BenchDir dir("bot");
  double gameSeconds = 0;
  std::int64_t completed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dir.Reset();
    {
      SettingsStore store(dir.Path() / "prefs.json");
      const nlohmann::ordered_json progression = {
          {"CurrentLevel", state.range(0)}, {"FailureCount", 0}, {"WinStreak", 0}};
      store.SetString("Progression", progression.dump());
      store.Save();
    }
    std::unique_ptr<GameSession> session = BootGame(dir.Path(), "", state);
    if (!session) {
      state.ResumeTiming();
      break;
    }
    Bot bot(session->engine());
    state.ResumeTiming();
    while (bot.BeforeFrame()) session->Frame(kDt);
    state.PauseTiming();
    gameSeconds += session->engine().time().PreciseUnscaledTime();
    completed += bot.Outcome() == std::optional<std::string>("Completed");
    session.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  state.counters["completed"] = benchmark::Counter(static_cast<double>(completed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotPlaysLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace curbside

BENCHMARK_MAIN();
