// What a frame costs in a real window: the busy level of GameBench (two groups walking, the bus
// boarding) played and drawn, at each quality level, with the driver made to finish every frame.
// Needs a display (DISPLAY, or tests/app/tools/with-virtual-display for Xvfb); without one the
// benchmarks report an error and skip.
//
// Time is wall-clock; the CPU column is the main thread alone (the game, our draw calls and, on a
// software driver such as llvmpipe, its vertex work). Counters per frame: driver_ms, the CPU time
// of every other thread of the process (llvmpipe's rasterising threads); and, where the driver
// has pipeline statistics, the vertices and triangles submitted and the fragments shaded.
#include <epoxy/gl.h>
#include <time.h>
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
double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// What the driver did over the frames drawn between Begin and End, summed.
class PipelineCounters {
 public:
  PipelineCounters() : available_(epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) {
    if (available_) glGenQueries(kCount, queries_);
  }
  ~PipelineCounters() {
    if (available_) glDeleteQueries(kCount, queries_);
  }
  PipelineCounters(const PipelineCounters&) = delete;
  PipelineCounters& operator=(const PipelineCounters&) = delete;

  bool Available() const { return available_; }
  void Begin() {
    if (!available_) return;
    for (int i = 0; i < kCount; ++i) glBeginQuery(kTargets[i], queries_[i]);
  }
  void End() {
    if (!available_) return;
    for (int i = 0; i < kCount; ++i) {
      glEndQuery(kTargets[i]);
      GLuint64 value = 0;
      glGetQueryObjectui64v(queries_[i], GL_QUERY_RESULT, &value);
      sums_[i] += static_cast<double>(value);
    }
  }
  double Vertices() const { return sums_[0]; }
  double Triangles() const { return sums_[1]; }
  double Fragments() const { return sums_[2]; }

 private:
  static constexpr int kCount = 3;
  static constexpr GLenum kTargets[kCount] = {GL_VERTICES_SUBMITTED_ARB, GL_PRIMITIVES_SUBMITTED_ARB,
                                             GL_FRAGMENT_SHADER_INVOCATIONS_ARB};
  bool available_ = false;
  GLuint queries_[kCount] = {};
  double sums_[kCount] = {};
};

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
    counters_ = std::make_unique<PipelineCounters>();
    engine.SetDrawHook([this] {
      if (counting_) counters_->Begin();
      presenter_.DrawFrame(session_->engine());
      glFinish();
      if (counting_) counters_->End();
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
    counters_.reset();
    session_.reset();
    presenter_.Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool Ok() const { return session_ != nullptr; }
  // One frame, with what it cost the other threads of the process and the driver added to the
  // running sums.
  void Frame() {
    const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID), thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    counting_ = true;
    session_->Frame(kDt);
    counting_ = false;
    driverSeconds_ += (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process) - (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread);
  }
  double DriverSeconds() const { return driverSeconds_; }
  const PipelineCounters& Counters() const { return *counters_; }

 private:
  std::filesystem::path dir_;
  SdlWindow window_;
  WindowPresenter presenter_{window_};
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<PipelineCounters> counters_;
  bool counting_ = false;
  double driverSeconds_ = 0.0;
};

struct FrameSums {
  double driverSeconds = 0.0, vertices = 0.0, triangles = 0.0, fragments = 0.0;
  bool pipeline = false;
  void Add(const WindowedBusyGame& game) {
    driverSeconds += game.DriverSeconds();
    pipeline = game.Counters().Available();
    vertices += game.Counters().Vertices();
    triangles += game.Counters().Triangles();
    fragments += game.Counters().Fragments();
  }
  void Report(benchmark::State& state) const {
    using benchmark::Counter;
    state.counters["driver_ms"] = Counter(1e3 * driverSeconds, Counter::kAvgIterations);
    if (!pipeline) return;
    state.counters["vertices"] = Counter(vertices, Counter::kAvgIterations);
    state.counters["triangles"] = Counter(triangles, Counter::kAvgIterations);
    state.counters["fragments"] = Counter(fragments, Counter::kAvgIterations);
  }
};

// One played and drawn frame of the busy level at quality range(0), staged afresh (untimed)
// after every kBusyFrames frames.
void BM_BusyLevelDrawnFrame(benchmark::State& state) {
  std::unique_ptr<WindowedBusyGame> game;
  FrameSums sums;
  int framesLeft = 0;
  for (auto _ : state) {
    if (framesLeft == 0) {
      state.PauseTiming();
      if (game) sums.Add(*game);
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
  if (game && game->Ok()) {
    sums.Add(*game);
    sums.Report(state);
  }
}
BENCHMARK(BM_BusyLevelDrawnFrame)->Arg(0)->Arg(1)->Iterations(3 * kBusyFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace curbside

BENCHMARK_MAIN();
