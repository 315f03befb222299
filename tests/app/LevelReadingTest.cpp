#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "framework/Progression.h"
#include "platform/core/Log.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

using testing::GameHarness;
using testing::ScratchDir;

constexpr double kLevelReadingDt = 1.0 / 60.0;

// The shipped data with first/02.json broken (its moves a word): the game reads a level file
// only when that level is played.
class LevelReadingTest : public ::testing::Test {
 protected:
  LevelReadingTest() {
    std::filesystem::copy(GameHarness::DataDir(), data_.Path(), std::filesystem::copy_options::recursive);
    ScratchDir::Write(data_ / "first" / "02.json",
                      R"({"name": "Broken", "handler": {"ItemTypes": 3, "Moves": "many"}, "rows": ["F F F"]})");
  }

  // Saves `savedLevel` as the progress, then starts the game on the data and runs a few frames;
  // the log lines of that start. `booted`: the start went through.
  std::vector<LogEntry> PlaySaved(int savedLevel, bool& booted) {
    LaunchOptions options = GameHarness::HeadlessOptions(save_.Path());
    options.dataDir = data_.Path().string();
    {
      GameSession first(options);
      DataErrors errors;
      booted = first.Boot(errors);
      EXPECT_TRUE(booted) << errors.Joined();
      if (!booted) return {};
      Progression progress;
      progress.CurrentLevel = savedLevel;
      Progression::Save(progress);
    }
    log_->Clear();
    GameSession session(options);
    DataErrors errors;
    booted = session.Boot(errors);
    EXPECT_TRUE(booted) << errors.Joined();
    for (int i = 0; booted && i < 5; ++i) session.Frame(kLevelReadingDt);
    return log_->Entries();
  }

  // The errors about the level data (the lines that name a level file or template).
  static std::vector<std::string> Errors(const std::vector<LogEntry>& entries) {
    std::vector<std::string> errors;
    for (const auto& e : entries)
      if (e.level == LogLevel::Error && (e.text.find(".json") != std::string::npos || e.text.find("level") != std::string::npos))
        errors.push_back(e.text);
    return errors;
  }
  static bool Logged(const std::vector<LogEntry>& entries, const std::string& text) {
    for (const auto& e : entries)
      if (e.text == text) return true;
    return false;
  }

  ScratchDir data_;
  ScratchDir save_;
  ScopedLogCapture log_;
};

TEST_F(LevelReadingTest, ABrokenLevelFileDoesNotStopTheStartOrTheLevelsBeforeIt) {
  bool booted = false;
  const auto entries = PlaySaved(0, booted);
  ASSERT_TRUE(booted);
  EXPECT_TRUE(Logged(entries, "Load level from FirstLevels: 0, level index: 0"));
  EXPECT_EQ(Errors(entries), std::vector<std::string>{});
}

TEST_F(LevelReadingTest, ABrokenLevelFileReachedIsReportedWithItsFileAndFieldAndTheGameGoesOn) {
  bool booted = false;
  const auto entries = PlaySaved(1, booted);
  ASSERT_TRUE(booted);
  const std::string file = (data_ / "first" / "02.json").string();
  const std::vector<std::string> errors = Errors(entries);
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  EXPECT_EQ(errors[0].rfind(file + ": ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("Moves"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[1], "LevelLoader: level template 'first/02' is not loaded");
}

}  // namespace
}  // namespace curbside
