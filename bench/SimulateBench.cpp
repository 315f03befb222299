// How fast the designer's simulation plays: one bot play of a shipped level on one core (start-up
// excluded, game seconds per CPU second), every shipped level in turn, and whole simulations on 1 .. all cores (plays per
// second of wall clock and per CPU second, and the workers' peak memory).
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/GameSession.h"
#include "designer/LevelSelection.h"
#include "designer/PlayRunner.h"
#include "designer/Simulation.h"

namespace curbside {
namespace {

LaunchOptions WorkerOptions() {
  LaunchOptions options;
  options.headless = true;
  options.consoleLog = false;
  options.memoryStore = true;
  return options;
}

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Boots the game as a simulation worker does: the shipped levels in play order, or nothing (the
// benchmark is skipped) when the data does not load.
std::optional<std::vector<SimulatedLevel>> BootedLevels(GameSession& session, benchmark::State& state) {
  DataErrors errors;
  if (!session.Boot(errors)) {
    state.SkipWithError("boot failed");
    return std::nullopt;
  }
  return LevelSelection::InPlayOrder(session.engine().Templates(), GameSession::kMainScene);
}

// One play per iteration of the level at saved level range(0), seeds 1, 2, 3 ... on a game
// booted once, as a simulation worker plays them. The counter is game seconds per CPU second.
void BM_SimulatedBotPlay(benchmark::State& state) {
  GameSession session(WorkerOptions());
  const std::optional<std::vector<SimulatedLevel>> levels = BootedLevels(session, state);
  if (!levels) return;
  if (static_cast<std::size_t>(state.range(0)) >= levels->size()) {
    state.SkipWithError("no level at that place in the play order");
    return;
  }
  const SimulatedLevel& level = (*levels)[static_cast<std::size_t>(state.range(0))];
  PlayRunner runner(session, PlaySettings{});
  double gameSeconds = 0;
  std::int32_t seed = 1;
  std::int64_t wins = 0;
  for (auto _ : state) {
    const PlayResult result = runner.Play(level, seed++);
    gameSeconds += result.gameSeconds;
    wins += result.Won();
  }
  state.SetLabel(level.name);
  state.counters["game_s_per_cpu_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  state.counters["wins"] = benchmark::Counter(static_cast<double>(wins), benchmark::Counter::kAvgIterations);
}
// Every shipped level, in play order (60 of them): --benchmark_filter picks some.
BENCHMARK(BM_SimulatedBotPlay)->DenseRange(0, 59)->Unit(benchmark::kMillisecond);

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Every shipped level once per iteration (seed = iteration), on a game booted once: the rate of
// all of them together, and of the median and the slowest level (game seconds per CPU second).
void BM_AllLevelsBotPlay(benchmark::State& state) {
  GameSession session(WorkerOptions());
  const std::optional<std::vector<SimulatedLevel>> levels = BootedLevels(session, state);
  if (!levels) return;
  PlayRunner runner(session, PlaySettings{});
  std::vector<double> gameSeconds(levels->size(), 0.0);
  std::vector<double> cpuSeconds(levels->size(), 0.0);
  std::int32_t seed = 1;
  for (auto _ : state) {
    for (std::size_t i = 0; i < levels->size(); ++i) {
      const double before = ThreadCpuSeconds();
      gameSeconds[i] += runner.Play((*levels)[i], seed).gameSeconds;
      cpuSeconds[i] += ThreadCpuSeconds() - before;
    }
    ++seed;
  }
  std::vector<double> rates;
  double totalGame = 0;
  double totalCpu = 0;
  for (std::size_t i = 0; i < levels->size(); ++i) {
    rates.push_back(gameSeconds[i] / std::max(cpuSeconds[i], 1e-9));
    totalGame += gameSeconds[i];
    totalCpu += cpuSeconds[i];
  }
  std::sort(rates.begin(), rates.end());
  state.counters["game_s_per_cpu_s"] = totalGame / std::max(totalCpu, 1e-9);
  state.counters["median_level"] = rates.empty() ? 0.0 : rates[rates.size() / 2];
  state.counters["slowest_level"] = rates.empty() ? 0.0 : rates.front();
  state.counters["levels"] = static_cast<double>(levels->size());
}
BENCHMARK(BM_AllLevelsBotPlay)->Iterations(3)->Unit(benchmark::kSecond);

// A whole simulation of range(1) plays of each of the first ten levels on range(0) workers. The
// parallel efficiency at J workers is plays_per_wall_s(J) / (J * plays_per_wall_s(1)).
void BM_Simulate(benchmark::State& state) {
  SimulateOptions options;
  options.jobs = static_cast<int>(state.range(0));
  options.plays = static_cast<int>(state.range(1));
  std::int64_t plays = 0;
  double cpu = 0;
  std::int64_t peakKiB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Simulation simulation(options);
    if (!simulation.Prepare()) {
      state.SkipWithError("data did not load");
      break;
    }
    const double cpuBefore = ChildrenCpuSeconds();
    state.ResumeTiming();
    simulation.Run(nullptr);
    state.PauseTiming();
    cpu += ChildrenCpuSeconds() - cpuBefore;
    plays += simulation.TotalPlays();
    peakKiB = std::max(peakKiB, simulation.WorkerPeakKiB());
    state.ResumeTiming();
  }
  state.counters["plays_per_wall_s"] = benchmark::Counter(static_cast<double>(plays), benchmark::Counter::kIsRate);
  state.counters["plays_per_cpu_s"] = static_cast<double>(plays) / std::max(cpu, 1e-9);
  state.counters["worker_peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

void SimulateArgs(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int jobs = 1; jobs < cores; jobs *= 2) b->Args({jobs, 8 * jobs});
  b->Args({cores, 8 * cores});
}
BENCHMARK(BM_Simulate)->Apply(SimulateArgs)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// One worker's peak memory (VmHWM) over range(0) plays of first/02: flat when nothing of a play
// stays behind.
void BM_WorkerPeakMemory(benchmark::State& state) {
  SimulateOptions options;
  options.jobs = 1;
  options.plays = static_cast<int>(state.range(0));
  options.levels = {(GameSession::DefaultDataDir() / "first" / "02.json").string()};
  std::int64_t peakKiB = 0;
  for (auto _ : state) {
    Simulation simulation(options);
    if (!simulation.Prepare()) {
      state.SkipWithError("data did not load");
      break;
    }
    simulation.Run(nullptr);
    peakKiB = simulation.WorkerPeakKiB();
  }
  state.counters["worker_peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}
BENCHMARK(BM_WorkerPeakMemory)->Arg(10)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace curbside

BENCHMARK_MAIN();
