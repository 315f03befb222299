#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BoardView.h"
#include "app/Bot.h"
#include "app/GameScriptTargets.h"
#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "board/ItemContainer.h"
#include "flow/ItemComponent.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/screen/DeviceProfile.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"
#include "transport/BusStopComponent.h"

namespace curbside::testing {

// One headless game as the player gets it: the real data of levels/, a save directory of the
// test's own, optionally one level file, fixed frames of 1/60 s and the whole log captured.
// Frames are stepped only by the calls below; each call that waits for something has a frame
// budget, so a stuck level ends the test instead of hanging it.
class ScenarioHarness {
 public:
  static constexpr double kDt = 1.0 / 60.0;

  static std::filesystem::path DataDir() { return std::filesystem::path(CURBSIDE_SOURCE_DIR) / "levels"; }
  // A level file written for the scenario tests, by file name ("FrontRow.json").
  static std::filesystem::path ScenarioLevel(const std::string& name) {
    return std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests" / "scenarios" / "levels" / name;
  }

  // A save as left by a player who has just won the first `wonLevels` levels without a failure.
  static void WriteProgression(const std::filesystem::path& saveDir, int wonLevels) {
    std::filesystem::create_directories(saveDir);
    SettingsStore store(saveDir / "prefs.json");
    const nlohmann::ordered_json progression = {{"CurrentLevel", wonLevels}, {"FailureCount", 0}, {"WinStreak", 0}};
    store.SetString("Progression", progression.dump());
    store.Save();
  }

  // `saveDir` is created when missing; an empty `levelFile` plays the level the save is at;
  // `device`, when given, is the screen the game plays on (as --device names one).
  explicit ScenarioHarness(const std::filesystem::path& saveDir, const std::filesystem::path& levelFile = {},
                           const std::optional<DeviceProfile>& device = std::nullopt) {
    LaunchOptions options = GameHarness::HeadlessOptions(saveDir);
    options.levelFile = levelFile.string();
    options.deviceProfile = device;
    options.dt = kDt;
    // Passenger names count on across games in one process; a game must name them as the first
    // game of a fresh process does, or two equal games would log different names.
    ItemComponent::ResetStatics();
    session_ = std::make_unique<GameSession>(options);
  }

  // Loads the data and the main scene; on bad data, fails the test with every error.
  [[nodiscard]] bool Boot() {
    DataErrors errors;
    if (session_->Boot(errors)) {
      targets_ = std::make_unique<GameScriptTargets>(E());
      return true;
    }
    for (const auto& message : errors.Messages()) ADD_FAILURE() << message;
    if (errors.Messages().empty()) ADD_FAILURE() << "the main scene did not load";
    return false;
  }

  Engine& E() { return session_->engine(); }
  CaptureLogSink& Log() { return *log_; }
  BoardView Board() { return BoardView(E()); }
  nlohmann::ordered_json State() { return CaptureState(E()); }
  long FramesRun() const { return frames_; }

  // Presses start on the start screen and waits a second: the level is laid out, its first bus
  // has parked and taps are taken.
  bool Start() { return Play("press start\nwait 1\n"); }

  void Frames(long count) {
    for (long i = 0; i < count; ++i) Step();
  }

  // Runs the script (the syntax of --script) to its last action. False, with a test failure,
  // on a bad script or when it needs more than `maxFrames`.
  bool Play(const std::string& script, long maxFrames = 1200) {
    std::vector<ScriptAction> actions;
    DataErrors errors;
    if (!ParseScript(script, "scenario script", actions, errors)) {
      for (const auto& message : errors.Messages()) ADD_FAILURE() << message;
      return false;
    }
    ScriptRunner runner(std::move(actions), 0.0);
    for (long i = 0; i < maxFrames; ++i) {
      if (!runner.BeforeFrame(E(), *targets_)) return true;
      Step();
    }
    ADD_FAILURE() << "the script did not end within " << maxFrames << " frames";
    return false;
  }

  // Steps frames until `done` holds after a frame. False, with a test failure, after `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, long maxFrames, const std::string& what) {
    for (long i = 0; i < maxFrames; ++i) {
      Step();
      if (done()) return true;
    }
    ADD_FAILURE() << "not within " << maxFrames << " frames: " << what;
    return false;
  }

  // The built-in bot plays until it ends the run; its outcome, or none when the run took more
  // than `maxFrames`.
  std::optional<std::string> PlayBot(long maxFrames) {
    Bot bot(E());
    for (long i = 0; i < maxFrames; ++i) {
      if (!bot.BeforeFrame()) return bot.Outcome();
      Step();
    }
    return std::nullopt;
  }

  // What one cell of the board holds now.
  struct Cell {
    std::string colour;  // the enumeration name; "no stack" when the cell has none
    int passengers = 0;
    bool operator==(const Cell&) const = default;
  };
  Cell At(int x, int y) {
    const ItemContainer* stack = Board().StackAt({x, y});
    if (!stack) return {"no stack", 0};
    return {std::string(EnumName(stack->GetItemType())), static_cast<int>(stack->Items.size())};
  }

  BusComponent* CurrentBus() {
    BusStopComponent* stop = BusStopComponent::Instance();
    return stop ? stop->CurrentBus() : nullptr;
  }

 private:
  void Step() {
    session_->Frame(kDt);
    ++frames_;
  }

  // Captures from before the boot, so the loading lines are in too.
  ScopedLogCapture log_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<GameScriptTargets> targets_;
  long frames_ = 0;
};

// Tests that play games. One game at a time: the message bus and the game's singletons are
// process-wide, so a new game ends the one before. Each game saves into a directory of its own.
class ScenarioTest : public ::testing::Test {
 protected:
  // A game booted and started on the scenario level file `levelFile` ("FrontRow.json"), or,
  // when empty, on the level the save is at: the first level, or the one after `wonLevels` won
  // levels. Null, with a test failure, when it cannot boot or start. Owned by the test.
  ScenarioHarness* StartLevel(const std::string& levelFile, std::optional<int> wonLevels = std::nullopt,
                              const std::optional<DeviceProfile>& device = std::nullopt) {
    game_.reset();
    const std::filesystem::path save = scratch_ / ("save" + std::to_string(++games_));
    if (wonLevels) ScenarioHarness::WriteProgression(save, *wonLevels);
    game_ = std::make_unique<ScenarioHarness>(
        save, levelFile.empty() ? std::filesystem::path() : ScenarioHarness::ScenarioLevel(levelFile), device);
    if (!game_->Boot() || !game_->Start()) game_.reset();
    return game_.get();
  }

 private:
  ScratchDir scratch_;
  int games_ = 0;
  std::unique_ptr<ScenarioHarness> game_;
};

inline void PrintTo(const ScenarioHarness::Cell& cell, std::ostream* out) {
  *out << cell.colour << " x" << cell.passengers;
}

}  // namespace curbside::testing
