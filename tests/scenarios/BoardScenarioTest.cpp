// Turns on a small board, played through taps on cells and the real ray cast.
//
// FrontRow.json, front row last (y = 0), x from 1 to 5; the first buses are blue, then pink:
//   y 2:  S3  S1  S3  S1  S3
//   y 1:  S1  S3  S1  S3  S1
//   y 0:  F2  F2  F3  F1  F2
// The blue pair (1,0)-(2,0) is one group of eight; (3,0) yellow, (4,0) pink and (5,0) blue stand
// alone; nothing behind the front row joins it, so only front-row stacks may be picked.
#include "scenarios/ScenarioHarness.h"

namespace curbside::testing {
namespace {

using Cell = ScenarioHarness::Cell;

bool DockSlotHolds(ScenarioHarness& game, const std::string& colour, int count) {
  const auto slot = game.State()["dock"][0];
  return slot["color"] == colour && slot["count"] == count && slot["free"] == false;
}

class BoardScenario : public ScenarioTest {};

TEST_F(BoardScenario, TapOutsideEveryFrontRowGroupIsRefusedAndSpendsNothing) {
  ScenarioHarness* game = StartLevel("FrontRow.json");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->At(1, 1), (Cell{"Color1_Pink", 4}));

  // The front-row tap right after the refused one is taken: a refusal does not space taps.
  ASSERT_TRUE(game->Play("tap 1 1\ntap 4 0\nwait 1"));

  EXPECT_EQ(game->Log().Count("Can't pick -> no path to exit"), 1);
  EXPECT_EQ(game->At(1, 1), (Cell{"Color1_Pink", 4}));
  EXPECT_EQ(game->State()["level"]["moves"], 9);  // only the front-row tap counts
  EXPECT_TRUE(game->RunUntil([&] { return DockSlotHolds(*game, "Color1_Pink", 4); }, 180, "the taken pink docks"));
}

TEST_F(BoardScenario, GroupBoardsItsBusAndItsColumnsCloseUpAndRefill) {
  ScenarioHarness* game = StartLevel("FrontRow.json");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->State()["bus"]["color"], "Color2_Blue");
  const Cell behind1 = game->At(1, 1), back1 = game->At(1, 2);
  const Cell behind2 = game->At(2, 1), back2 = game->At(2, 2);
  const Cell untouched = game->At(3, 1);

  ASSERT_TRUE(game->Play("tap 1 0\nwait 1.5"));

  // Each column moved forward by one stack; the back stack was refilled.
  EXPECT_EQ(game->At(1, 0), behind1);
  EXPECT_EQ(game->At(1, 1), back1);
  EXPECT_EQ(game->At(1, 2).passengers, 4);
  EXPECT_EQ(game->At(2, 0), behind2);
  EXPECT_EQ(game->At(2, 1), back2);
  EXPECT_EQ(game->At(2, 2).passengers, 4);
  EXPECT_EQ(game->At(3, 1), untouched);
  EXPECT_EQ(game->State()["level"]["moves"], 9);
  EXPECT_EQ(game->Log().Count("Can't pick -> no path to exit"), 0);
  // The eight went to the bus, not into the dock.
  EXPECT_EQ(game->State()["dock"][0]["free"], true);
  EXPECT_TRUE(game->RunUntil([&] { return game->State()["level"]["objective_counter"] == 8; }, 300,
                             "the eight are carried away"));
}

TEST_F(BoardScenario, FullBusLeavesAndRaisesTheObjectiveByItsPassengers) {
  ScenarioHarness* game = StartLevel("FrontRow.json");
  ASSERT_NE(game, nullptr);

  ASSERT_TRUE(game->Play("tap 1 0"));
  ASSERT_TRUE(game->RunUntil([&] { return game->State()["bus"]["count"] == 8; }, 300, "the blue bus fills"));
  // Boarding alone carries nobody away yet.
  EXPECT_EQ(game->State()["level"]["objective_counter"], 0);

  ASSERT_TRUE(game->RunUntil([&] { return game->State()["level"]["objective_counter"] >= 8; }, 300,
                             "the full bus is counted"));
  EXPECT_EQ(game->State()["level"]["objective_counter"], 8);
  EXPECT_FALSE(game->State()["level"]["completed"]);
  ASSERT_TRUE(game->RunUntil([&] { return game->State()["bus"]["color"] == "Color1_Pink"; }, 60,
                             "the next bus of the list comes"));
  EXPECT_EQ(game->State()["bus"]["count"], 0);
}

TEST_F(BoardScenario, GroupWithoutItsBusWaitsInTheDockUntilItsBusCalls) {
  ScenarioHarness* game = StartLevel("FrontRow.json");
  ASSERT_NE(game, nullptr);

  ASSERT_TRUE(game->Play("tap 4 0"));  // pink, while the blue bus waits
  ASSERT_TRUE(game->RunUntil([&] { return DockSlotHolds(*game, "Color1_Pink", 4); }, 120, "pink in the dock"));
  EXPECT_EQ(game->State()["bus"]["count"], 0);

  // The blue pair fills the blue bus; the pink bus after it calls the dock's pink to the stop.
  ASSERT_TRUE(game->Play("wait 1\ntap 1 0"));
  EXPECT_TRUE(DockSlotHolds(*game, "Color1_Pink", 4));
  ASSERT_TRUE(game->RunUntil(
      [&] { return game->State()["bus"]["color"] == "Color1_Pink" && game->State()["bus"]["count"] == 4; }, 600,
      "the pink bus takes the dock's four"));
  EXPECT_EQ(game->State()["dock"][0]["free"], true);
  EXPECT_EQ(game->State()["dock"][0]["count"], 0);
}

TEST_F(BoardScenario, LevelCompletesOnceItsObjectiveIsCarriedAndSavesTheProgress) {
  ScenarioHarness* game = StartLevel("OneBus.json");  // ObjectiveAmount 8: one bus wins
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->State()["progression"].is_null());

  ASSERT_TRUE(game->Play("tap 1 0"));
  ASSERT_TRUE(game->RunUntil([&] { return game->State()["level"]["completed"] == true; }, 400, "the level completes"));

  const auto state = game->State();
  EXPECT_FALSE(state["level"]["failed"]);
  EXPECT_EQ(state["progression"]["CurrentLevel"], 1);
  EXPECT_EQ(state["progression"]["FailureCount"], 0);
}

}  // namespace
}  // namespace curbside::testing
