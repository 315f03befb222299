#include "app/BotRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "framework/GameManager.h"
#include "presentation/UIHandler.h"
#include "scenarios/ScenarioHarness.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

using testing::ScenarioHarness;
using testing::ScratchDir;

std::filesystem::path BotLevel(const std::string& name) {
  return std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests" / "app" / "data" / "bot" / name;
}

// Steps the game with the run's bot before every frame until `levels` levels have ended or the
// run stops by itself; false when the run asked to stop.
bool RunUntilLevelsEnded(ScenarioHarness& game, BotRun& run, int levels, long maxFrames) {
  for (long i = 0; i < maxFrames && run.LevelsEnded() < levels; ++i) {
    if (!run.BeforeFrame()) return false;
    game.Frames(1);
  }
  return true;
}

struct DemoCase {
  const char* level;
  int currentLevel;  // saved after three levels
  int failureCount;
};

void PrintTo(const DemoCase& c, std::ostream* out) { *out << c.level; }

class BotRunDemoTest : public ::testing::TestWithParam<DemoCase> {};

// Each ended level is followed by the next attempt: after wins the saved level goes up by one
// per level, after losses the failures add up, and the demo keeps going by itself.
TEST_P(BotRunDemoTest, DemoPlaysTheNextAttemptAfterEveryLevel) {
  const DemoCase& c = GetParam();
  ScratchDir dir;
  ScenarioHarness game(dir / "save", BotLevel(c.level));
  ASSERT_TRUE(game.Boot());
  BotRun run(game.E(), /*keepPlaying=*/true);
  ASSERT_TRUE(RunUntilLevelsEnded(game, run, 3, 60 * 600)) << "a demo never ends by itself";
  ASSERT_EQ(run.LevelsEnded(), 3);
  const auto progression = game.State()["progression"];
  EXPECT_EQ(progression["CurrentLevel"], c.currentLevel) << progression.dump();
  EXPECT_EQ(progression["FailureCount"], c.failureCount) << progression.dump();
}

INSTANTIATE_TEST_SUITE_P(Outcomes, BotRunDemoTest,
                         ::testing::Values(DemoCase{"OneBusWin.json", 3, 0}, DemoCase{"OneMoveLoss.json", 0, 3}),
                         [](const ::testing::TestParamInfo<DemoCase>& info) {
                           const std::string file = info.param.level;
                           return file.substr(0, file.find('.'));
                         });

// The demo starts every level as a player does: on PLAY, once the start screen is up. Whenever
// a level is being played, its start screen is gone.
TEST(BotRunTest, DemoPlaysEveryLevelWithItsStartScreenGone) {
  ScratchDir dir;
  ScenarioHarness game(dir / "save", BotLevel("OneBusWin.json"));
  ASSERT_TRUE(game.Boot());
  BotRun run(game.E(), /*keepPlaying=*/true);
  long playingFrames = 0;
  for (long i = 0; i < 60 * 600 && run.LevelsEnded() < 3; ++i) {
    ASSERT_TRUE(run.BeforeFrame());
    game.Frames(1);
    const GameManager* manager = game.E().scenes().FindObjectOfType<GameManager>();
    const UIHandler* screens = game.E().scenes().FindObjectOfType<UIHandler>();
    ASSERT_TRUE(manager && screens);
    if (manager->GetState() != GameStateEnum::Playing) continue;
    ++playingFrames;
    ASSERT_FALSE(screens->StartScreen->ActiveSelf()) << "level " << run.LevelsEnded() + 1 << ", frame " << i;
  }
  EXPECT_EQ(run.LevelsEnded(), 3);
  EXPECT_GT(playingFrames, 3 * 60);
}

TEST(BotRunTest, SingleLevelRunEndsAfterItsLevelAndStaysOnIt) {
  ScratchDir dir;
  ScenarioHarness game(dir / "save", BotLevel("OneBusWin.json"));
  ASSERT_TRUE(game.Boot());
  BotRun run(game.E(), /*keepPlaying=*/false);
  EXPECT_FALSE(RunUntilLevelsEnded(game, run, 2, 60 * 60));
  EXPECT_EQ(run.LevelsEnded(), 1);
  EXPECT_EQ(run.Current().Outcome(), std::optional<std::string>("Completed"));
  // Still the won level on its completion screen: nothing pressed continue.
  const auto state = game.State();
  EXPECT_EQ(state["level"]["completed"], true);
  EXPECT_EQ(state["progression"]["CurrentLevel"], 1);
}

}  // namespace
}  // namespace curbside
