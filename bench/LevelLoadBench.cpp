// What loading a level costs as its board grows: boot with the level placed in the scene, then
// the two frames of its set-up (stacks coloured, grid built, pool filled). A load that searched
// the whole scene for every stack or passenger grew with the square of the board.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"

namespace curbside {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kColumns = 12;

std::filesystem::path BenchFolder() {
  return std::filesystem::temp_directory_path() / ("curbside-bench-load-" + std::to_string(::getpid()));
}

// A board of `rows` rows of kColumns stacks, the front row last.
std::filesystem::path WriteBoard(int rows) {
  nlohmann::json lines = nlohmann::json::array();
  std::string row;
  for (int x = 0; x < kColumns; ++x) row += x == 0 ? "S" : " S";
  for (int y = 0; y + 1 < rows; ++y) lines.push_back(row);
  std::string front;
  for (int x = 0; x < kColumns; ++x) front += x == 0 ? "F" : " F";
  lines.push_back(front);
  const std::filesystem::path file = BenchFolder() / ("board-" + std::to_string(rows) + ".json");
  std::ofstream(file) << nlohmann::json{{"name", "Bench board"}, {"handler", {{"ItemTypes", 4}}}, {"rows", lines}};
  return file;
}

void BM_LoadLevel(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::filesystem::create_directories(BenchFolder());
  const std::filesystem::path level = WriteBoard(rows);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(BenchFolder() / "save");
    LaunchOptions options;
    options.headless = true;
    options.consoleLog = false;
    options.saveDir = (BenchFolder() / "save").string();
    options.levelFile = level.string();
    auto session = std::make_unique<GameSession>(options);
    state.ResumeTiming();
    DataErrors errors;
    if (!session->Boot(errors)) {
      state.SkipWithError(errors.Messages().empty() ? "boot failed" : errors.Messages().front().c_str());
      break;
    }
    session->Frame(kDt);
    session->Frame(kDt);
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.counters["stacks"] = kColumns * rows;
}
BENCHMARK(BM_LoadLevel)->DenseRange(5, 20, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace curbside

BENCHMARK_MAIN();
