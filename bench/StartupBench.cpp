// What the game's start costs as the number of levels grows: boot (templates, the main scene,
// the level files named, the checks of every field) and the first frame, with the saved level
// at 0, on data folders of 20, 60 and 1000 level files made from the shipped ones. A level file
// is read only when it is played, so the start should stay flat.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"

namespace curbside {
namespace {

constexpr double kDt = 1.0 / 60.0;

std::filesystem::path StartupFolder() {
  return std::filesystem::temp_directory_path() / ("curbside-bench-startup-" + std::to_string(::getpid()));
}

nlohmann::json ReadJson(const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file)); }

// The shipped data with `count` level files instead of its own: the shipped level files copied
// round and round, half of them first levels and half looping ones, each named in the scene's
// lists. Returns the data folder.
std::filesystem::path WriteData(int count) {
  const std::filesystem::path shipped = GameSession::DefaultDataDir();
  const std::filesystem::path data = StartupFolder() / ("levels-" + std::to_string(count));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data / "first");
  std::filesystem::create_directories(data / "looping");
  std::filesystem::copy(shipped / "templates", data / "templates", std::filesystem::copy_options::recursive);
  std::vector<std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::directory_iterator(shipped / "first")) sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());

  nlohmann::json scene = ReadJson(shipped / "scene.json");
  nlohmann::json first = nlohmann::json::array();
  nlohmann::json looping = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    const bool isFirst = i < count / 2;
    const std::string folder = isFirst ? "first" : "looping";
    const std::string name = folder + "/" + std::to_string(i);
    std::filesystem::copy_file(sources[static_cast<std::size_t>(i) % sources.size()], data / (name + ".json"));
    (isFirst ? first : looping).push_back(name);
  }
  for (auto& object : scene["objects"]) {
    if (!object.contains("components")) continue;
    for (auto& component : object["components"]) {
      if (component.value("type", "") != "LevelLoader") continue;
      component["FirstLevels"] = first;
      component["LoopingLevels"] = looping;
    }
  }
  std::ofstream(data / "scene.json") << scene.dump(1);
  return data;
}

void BM_StartUp(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  const std::filesystem::path data = WriteData(levels);
  double heldBytes = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(StartupFolder() / "save");
    LaunchOptions options;
    options.headless = true;
    options.consoleLog = false;
    options.dataDir = data.string();
    options.saveDir = (StartupFolder() / "save").string();
    const std::size_t heapBefore = mallinfo2().uordblks;
    state.ResumeTiming();
    auto session = std::make_unique<GameSession>(options);
    DataErrors errors;
    if (!session->Boot(errors)) {
      state.SkipWithError(errors.Messages().empty() ? "boot failed" : errors.Messages().front().c_str());
      break;
    }
    session->Frame(kDt);
    state.PauseTiming();
    heldBytes = static_cast<double>(mallinfo2().uordblks - heapBefore);
    session.reset();
    state.ResumeTiming();
  }
  state.counters["levels"] = levels;
  // The heap the started game holds (data, scene, level 1), in MiB.
  state.counters["heap_MiB"] = heldBytes / (1024.0 * 1024.0);
}
BENCHMARK(BM_StartUp)->Arg(20)->Arg(60)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace curbside

BENCHMARK_MAIN();
