// What a frame costs in a real window: the busy level of GameBench (two groups walking, the bus
// boarding) played and drawn, at each quality level, with the driver made to finish every frame.
// Needs a display (DISPLAY, or tests/app/tools/with-virtual-display for Xvfb); without one the
// benchmarks report an error and skip.
#include <epoxy/gl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/GameScriptTargets.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/desktop/WindowPresenter.h"

namespace curbside {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kBusyFrames = 60;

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

// The window, its presenter and the game in it, staged at the busy moment.
class WindowedBusyGame {
 public:
  WindowedBusyGame(int quality, benchmark::State& state)
      : dir_(std::filesystem::temp_directory_path() / ("curbside-render-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "busy.json") << kBusyLevel;
    std::string error;
    if (!SdlWindow::VideoAvailable(error) || !window_.Open({.vsync = false}, error)) {
      state.SkipWithError(("no window: " + error).c_str());
      return;
    }
    LaunchOptions options;
    options.consoleLog = false;
    options.saveDir = (dir_ / "save").string();
    options.levelFile = (dir_ / "busy.json").string();
    options.quality = quality;
    session_ = std::make_unique<GameSession>(options);
    DataErrors errors;
    const bool booted = session_->Boot(errors, [&](GameSession& s, DataErrors&) {
      window_.UpdateScreen(s.engine());
      return presenter_.Initialise(error);
    });
    if (!booted) {
      state.SkipWithError(("boot failed: " + error).c_str());
      session_.reset();
      return;
    }
    Engine& engine = session_->engine();
    engine.SetInputHook([this] { window_.PumpEvents(session_->engine()); });
    engine.SetDrawHook([this] {
      presenter_.DrawFrame(session_->engine());
      glFinish();
    });
    std::vector<ScriptAction> actions;
    ParseScript(kBusyScript, "busy script", actions, errors);
    ScriptRunner runner(std::move(actions), 0.0);
    GameScriptTargets targets(engine);
    while (runner.BeforeFrame(engine, targets)) Frame();
  }
  ~WindowedBusyGame() {
    if (session_) {
      session_->engine().SetDrawHook({});
      session_->engine().SetInputHook({});
    }
    session_.reset();
    presenter_.Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool Ok() const { return session_ != nullptr; }
  void Frame() { session_->Frame(kDt); }

 private:
  std::filesystem::path dir_;
  SdlWindow window_;
  WindowPresenter presenter_{window_};
  std::unique_ptr<GameSession> session_;
};

// One played and drawn frame of the busy level at quality range(0), staged afresh (untimed)
// after every kBusyFrames frames.
void BM_BusyLevelDrawnFrame(benchmark::State& state) {
  std::unique_ptr<WindowedBusyGame> game;
  int framesLeft = 0;
  for (auto _ : state) {
    if (framesLeft == 0) {
      state.PauseTiming();
      game.reset();
      game = std::make_unique<WindowedBusyGame>(static_cast<int>(state.range(0)), state);
      if (!game->Ok()) {
        state.ResumeTiming();
        break;
      }
      framesLeft = kBusyFrames;
      state.ResumeTiming();
    }
    game->Frame();
    --framesLeft;
  }
}
BENCHMARK(BM_BusyLevelDrawnFrame)->Arg(0)->Arg(1)->Iterations(3 * kBusyFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace curbside

BENCHMARK_MAIN();
