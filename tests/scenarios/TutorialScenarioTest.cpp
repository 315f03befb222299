// The first level of a fresh save is the tutorial (levels/first/01.json): its first step asks for
// blue, the front row is F2 F2 F1 F1 F3 from x = 1, and the first bus is blue.
#include "scenarios/ScenarioHarness.h"

namespace curbside::testing {
namespace {

using Cell = ScenarioHarness::Cell;

class TutorialScenario : public ScenarioTest {};

TEST_F(TutorialScenario, WrongColourIsRefusedWithoutSpendingAMoveAndTheAskedColourIsTaken) {
  ScenarioHarness* game = StartLevel("");
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->Log().Contains("Load level from FirstLevels: 0, level index: 0"));
  const int moves = game->State()["level"]["moves"];
  ASSERT_EQ(game->At(3, 0), (Cell{"Color1_Pink", 4}));

  ASSERT_TRUE(game->Play("tap 3 0\nwait 1"));

  EXPECT_EQ(game->Log().Count("required color: Color2_Blue"), 1);
  EXPECT_EQ(game->Log().Count("Can't pick -> no path to exit"), 0);  // refused for its colour alone
  EXPECT_EQ(game->State()["level"]["moves"], moves);
  EXPECT_EQ(game->At(3, 0), (Cell{"Color1_Pink", 4}));
  EXPECT_EQ(game->State()["dock"][0]["free"], true);

  ASSERT_TRUE(game->Play("tap 1 0\nwait 1"));
  EXPECT_EQ(game->Log().Count("required color: Color2_Blue"), 2);
  EXPECT_EQ(game->State()["level"]["moves"], moves - 1);
  EXPECT_TRUE(game->RunUntil([&] { return game->State()["bus"]["count"] == 8; }, 300, "the blue pair boards"));
}

}  // namespace
}  // namespace curbside::testing
