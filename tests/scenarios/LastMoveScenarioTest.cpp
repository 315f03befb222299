// How the last move loses a level. The boards are FrontRow.json's (see BoardScenarioTest.cpp)
// with 1 or 2 moves: blue bus first, then pink; the blue pair (1,0)-(2,0) fills the blue bus,
// (5,0) is a single blue stack, (4,0) a pink one.
#include "scenarios/ScenarioHarness.h"

namespace curbside::testing {
namespace {

constexpr const char* kFailureLogs[] = {"Fail, because no bus", "Fail, because guys are not even going to bus",
                                        "Fail, because bus not full"};

bool Failed(ScenarioHarness& game) { return game.State()["level"]["failed"] == true; }

// Every failure log but `expected` is absent (all of them with an empty `expected`).
void ExpectOnlyFailureLog(ScenarioHarness& game, const std::string& expected) {
  for (const char* log : kFailureLogs)
    EXPECT_EQ(game.Log().Count(log), log == expected ? 1 : 0) << log;
}

void ExpectFailedAndSaved(ScenarioHarness& game) {
  const auto state = game.State();
  EXPECT_TRUE(state["level"]["failed"]);
  EXPECT_FALSE(state["level"]["completed"]);
  EXPECT_EQ(state["level"]["moves"], 0);
  EXPECT_EQ(state["progression"]["FailureCount"], 1);
  EXPECT_EQ(state["progression"]["CurrentLevel"], 0);
}

struct LastTap {
  const char* name;
  const char* tap;
  const char* detail;  // the check's line about the bus
  const char* failure;
};

class LastTapFails : public ScenarioTest, public ::testing::WithParamInterface<LastTap> {};

TEST_P(LastTapFails, WithItsLog) {
  const LastTap& c = GetParam();
  ScenarioHarness* game = StartLevel("LastMove.json");
  ASSERT_NE(game, nullptr);

  ASSERT_TRUE(game->Play(c.tap));
  ASSERT_TRUE(game->RunUntil([&] { return Failed(*game); }, 30, "the level fails"));

  EXPECT_EQ(game->Log().Count("Check failure"), 1);
  EXPECT_TRUE(game->Log().Contains(c.detail));
  ExpectOnlyFailureLog(*game, c.failure);
  game->Frames(60);  // the screens save the failure
  ExpectFailedAndSaved(*game);
}

INSTANTIATE_TEST_SUITE_P(
    LastMove, LastTapFails,
    ::testing::Values(LastTap{"GroupOfAnotherColourThanTheBus", "tap 4 0",
                              "going to bus: False, going: 0, current: 0 should fail: True",
                              "Fail, because guys are not even going to bus"},
                      LastTap{"GroupTooSmallToFillTheBus", "tap 5 0",
                              "going to bus: True, going: 4, current: 0 should fail: True",
                              "Fail, because bus not full"}),
    [](const auto& info) { return std::string(info.param.name); });

class LastMoveScenario : public ScenarioTest {};

TEST_F(LastMoveScenario, BusFilledOnTheLastMoveLeavesAndTheNextBusFailsTheLevel) {
  ScenarioHarness* game = StartLevel("LastMove.json");
  ASSERT_NE(game, nullptr);

  ASSERT_TRUE(game->Play("tap 1 0"));
  ASSERT_TRUE(game->RunUntil([&] { return game->State()["bus"]["count"] == 8; }, 300, "the blue bus fills"));
  EXPECT_TRUE(game->Log().Contains("going to bus: True, going: 8, current: 0 should fail: False"));
  EXPECT_FALSE(Failed(*game));

  // The pink bus comes with no moves left and nobody pink in the dock.
  ASSERT_TRUE(game->RunUntil([&] { return Failed(*game); }, 300, "the next bus fails the level"));
  EXPECT_EQ(game->State()["level"]["objective_counter"], 8);
  EXPECT_EQ(game->State()["bus"]["color"], "Color1_Pink");
  ExpectOnlyFailureLog(*game, "");
  game->Frames(60);
  ExpectFailedAndSaved(*game);
}

// The stop has no bus only while a full bus drives off (0.4 s), and taps are off from the
// frame the bus sets out. So the last tap must go down in exactly that frame: it is picked in
// the frame's ticks, before the bus leaves in its routines, and checked one frame later, when
// the stop is empty. A first run finds the frame; the game is deterministic, so a second run
// with the same taps meets it.
TEST_F(LastMoveScenario, LastTapWhileTheFullBusDrivesOffFailsForWantOfABus) {
  const char* firstTap = "tap 1 0";  // fills the blue bus and spends the first of two moves
  long departure = 0;
  {
    ScenarioHarness* probe = StartLevel("NoBusOnLastMove.json");
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(probe->Play(firstTap));
    ASSERT_TRUE(probe->RunUntil([&] { return probe->CurrentBus() == nullptr; }, 600, "the blue bus sets out"));
    departure = probe->FramesRun();
    ASSERT_EQ(probe->State()["level"]["moves"], 1);
  }

  ScenarioHarness* game = StartLevel("NoBusOnLastMove.json");
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->Play(firstTap));
  game->Frames(departure - 1 - game->FramesRun());
  ASSERT_NE(game->CurrentBus(), nullptr);
  ASSERT_TRUE(game->Play("tap 4 0"));
  ASSERT_EQ(game->CurrentBus(), nullptr) << "the bus did not set out in the frame of the tap";
  ASSERT_TRUE(game->RunUntil([&] { return Failed(*game); }, 30, "the level fails"));

  EXPECT_EQ(game->Log().Count("Check failure"), 1);
  ExpectOnlyFailureLog(*game, "Fail, because no bus");
  game->Frames(60);
  ExpectFailedAndSaved(*game);
}

}  // namespace
}  // namespace curbside::testing
