#include "designer/PlayRunner.h"

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/StateDigest.h"
#include "designer/DesignerTestSupport.h"
#include "designer/LevelSelection.h"
#include "flow/ItemComponent.h"

namespace curbside {
namespace {

using testing::DesignerLevel;
using testing::GameDataDir;

LaunchOptions WorkerOptions() {
  LaunchOptions options;
  options.headless = true;
  options.consoleLog = false;
  options.memoryStore = true;
  options.dataDir = GameDataDir();
  return options;
}

class PlayRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataErrors errors;
    ASSERT_TRUE(session_.Boot(errors)) << errors.Joined();
    LevelPlacement placement(session_.engine().Templates(), GameSession::kMainScene);
    ASSERT_TRUE(LevelSelection::FromPaths({DesignerLevel("TwoBuses.json").string(), DesignerLevel("OneBus.json").string()},
                                          placement, files_, errors))
        << errors.Joined();
    data_ = LevelSelection::InPlayOrder(session_.engine().Templates(), GameSession::kMainScene);
    ASSERT_GE(data_.size(), 3u);
  }

  GameSession session_{WorkerOptions()};
  std::vector<SimulatedLevel> files_;
  std::vector<SimulatedLevel> data_;
};

void ExpectSamePlay(const PlayResult& a, const PlayResult& b) {
  EXPECT_EQ(a.outcome, b.outcome);
  EXPECT_EQ(a.movesLeft, b.movesLeft);
  EXPECT_EQ(a.taps, b.taps);
  EXPECT_EQ(a.gameSeconds, b.gameSeconds);
  EXPECT_EQ(a.failureCause, b.failureCause);
  EXPECT_EQ(a.failSafes, b.failSafes);
}

// A worker plays many levels one after the other; whatever came before, a level and seed play
// the same game to the frame and the bit.
TEST_F(PlayRunnerTest, NothingOfOnePlayLeaksIntoTheNext) {
  PlayRunner runner(session_, PlaySettings{});
  const PlayResult first = runner.Play(files_[0], 3);
  const Replay firstReplay = runner.LastReplay();
  runner.Play(data_[2], 9);
  runner.Play(files_[1], 4);
  const PlayResult again = runner.Play(files_[0], 3);
  ExpectSamePlay(first, again);
  EXPECT_EQ(firstReplay, runner.LastReplay());
  EXPECT_GT(firstReplay.inputs.size(), 1u);
  EXPECT_FALSE(firstReplay.checkpoints.empty());
}

// The seed decides the board: another seed deals other colours, the same seed the same.
TEST_F(PlayRunnerTest, TheSeedDecidesTheBoard) {
  PlaySettings settings;
  settings.timeLimit = 0.5;  // the board is dealt at once; no need to play it out
  PlayRunner runner(session_, settings);
  std::vector<std::string> firstCheckpoints;
  for (std::int32_t seed : {5, 6, 5}) {
    runner.Play(data_[2], seed);
    firstCheckpoints.push_back(runner.LastReplay().checkpoints.at(0).digest);
  }
  EXPECT_NE(firstCheckpoints[0], firstCheckpoints[1]);
  EXPECT_EQ(firstCheckpoints[0], firstCheckpoints[2]);
}

// The saved records a play starts from come from the settings: a level of the data is played at
// its place in the order, with the failures and streak asked for.
TEST_F(PlayRunnerTest, PlaysStartFromTheSavedLevelFailuresAndStreakAsked) {
  PlaySettings settings;
  settings.failures = 2;
  settings.streak = 7;
  const Replay header = PlayRunner::Header(session_, settings, data_[2], 11);
  EXPECT_EQ(header.level, data_[2].name);
  EXPECT_EQ(header.seed, 11);
  EXPECT_FALSE(header.levelFile.has_value());
  EXPECT_EQ(header.records.at("Progression"), R"({"CurrentLevel":2,"FailureCount":2,"WinStreak":7})");
  const Replay file = PlayRunner::Header(session_, settings, files_[0], 1);
  ASSERT_TRUE(file.levelFile.has_value());
  EXPECT_EQ((*file.levelFile)["name"], "Two buses");
}

// Every failed play names one cause; the level's moves are granted again for each saved failure.
TEST_F(PlayRunnerTest, FailedPlaysNameTheirCauseAndFailuresAddMoves) {
  PlaySettings settings;
  settings.bot.policy = BotPolicy::Random;
  PlayRunner runner(session_, settings);
  int failed = 0;
  for (std::int32_t seed = 1; seed <= 8; ++seed) {
    const PlayResult result = runner.Play(files_[1], seed);
    if (result.outcome != PlayResult::Outcome::Failed) continue;
    ++failed;
    EXPECT_TRUE(result.failureCause == "not_to_bus" || result.failureCause == "bus_not_full" ||
                result.failureCause == "no_bus" || result.failureCause == "out_of_moves_bus")
        << result.failureCause;
  }
  EXPECT_GT(failed, 0);
  settings.failures = 3;
  PlayRunner generous(session_, settings);
  // OneBus has 2 moves; with three failures saved it has 17, so a win leaves more than 2.
  const PlayResult result = generous.Play(files_[1], 1);
  EXPECT_EQ(result.outcome, PlayResult::Outcome::Completed);
  EXPECT_GT(result.movesLeft, 2);
}

}  // namespace
}  // namespace curbside
