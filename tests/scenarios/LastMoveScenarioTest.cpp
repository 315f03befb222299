// How the last move loses a level. The boards are FrontRow.json's (see BoardScenarioTest.cpp)
// with 1 or 2 moves: blue bus first, then pink; the blue pair (1,0)-(2,0) fills the blue bus,
// (5,0) is a single blue stack, (4,0) a pink one.
#include "scenarios/ScenarioHarness.h"

#include "board/LevelHandler.h"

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

// The last move of a level that the buses are winning: the group fills the bus with the four
// of the move before, still on their way, or the pink group goes to the dock while the blue pair
// of the move before is on its way to fill the bus. FillingBusOnLastMove.json: 2 moves, an
// objective of 8, blue bus first; front row F2 F3 F2 F1 F2 F2 at x 1 to 6.
struct WonOnTheLastMove {
  const char* name;
  const char* taps;
  const char* detail;  // the check's line about the bus
  const char* onTheWay;
};

class LastMoveWins : public ScenarioTest, public ::testing::WithParamInterface<WonOnTheLastMove> {};

TEST_P(LastMoveWins, WithoutAFailureOnTheWay) {
  ScenarioHarness* game = StartLevel("FillingBusOnLastMove.json");
  ASSERT_NE(game, nullptr);

  ASSERT_TRUE(game->Play(GetParam().taps));
  bool failedOnTheWay = false;
  ASSERT_TRUE(game->RunUntil(
      [&] {
        failedOnTheWay = failedOnTheWay || Failed(*game);
        return game->State()["level"]["completed"] == true;
      },
      600, "the level completes"));

  EXPECT_FALSE(failedOnTheWay) << "the failure screen would offer its restart";
  EXPECT_TRUE(game->Log().Contains(GetParam().detail));
  EXPECT_TRUE(game->Log().Contains("on the way to bus: " + std::string(GetParam().onTheWay)));
  ExpectOnlyFailureLog(*game, "");
  game->Frames(60);
  EXPECT_FALSE(Failed(*game));
  EXPECT_EQ(game->State()["progression"]["FailureCount"], 0);
  EXPECT_EQ(game->State()["progression"]["CurrentLevel"], 1);
}

INSTANTIATE_TEST_SUITE_P(LastMove, LastMoveWins,
                         ::testing::Values(
                             WonOnTheLastMove{"GroupFillsTheBusWithThoseOnTheWay", "tap 1 0\nwait 0.35\ntap 3 0",
                                              "going to bus: True, going: 4, current: 0 should fail: False", "4"},
                             WonOnTheLastMove{"GroupToTheDockWhileThoseOnTheWayFillTheBus",
                                              "tap 5 0\nwait 0.35\ntap 4 0",
                                              "going to bus: False, going: 0, current: 0 should fail: False", "8"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stop has no bus only while a full bus drives off (0.4 s), and taps are off from the
// frame the bus sets out. So the last tap must go down in exactly that frame: it is picked in
// the frame's ticks, before the bus leaves in its routines, and checked one frame later, when
// the stop is empty. A first run finds the frame; the game is deterministic, so a second run
// with the same taps meets it. The bus driving off and the next one decide the level then:
// NoBusOnLastMove.json's next bus is pink with four pink in the dock and fails it;
// NoBusOnLastMoveWon.json's objective is the eight of the bus driving off.
class NoBusOnTheLastMove : public ScenarioTest {
 protected:
  // The game after the last tap, or null with a test failure.
  ScenarioHarness* TapWhileTheBusSetsOut(const std::string& levelFile) {
    const char* firstTap = "tap 1 0";  // fills the blue bus and spends the first of two moves
    long departure = 0;
    {
      ScenarioHarness* probe = StartLevel(levelFile);
      if (!probe || !probe->Play(firstTap)) return nullptr;
      if (!probe->RunUntil([&] { return probe->CurrentBus() == nullptr; }, 600, "the blue bus sets out")) return nullptr;
      departure = probe->FramesRun();
      EXPECT_EQ(probe->State()["level"]["moves"], 1);
    }
    ScenarioHarness* game = StartLevel(levelFile);
    if (!game || !game->Play(firstTap)) return nullptr;
    game->Frames(departure - 1 - game->FramesRun());
    EXPECT_NE(game->CurrentBus(), nullptr);
    if (!game->Play("tap 4 0")) return nullptr;
    EXPECT_EQ(game->CurrentBus(), nullptr) << "the bus did not set out in the frame of the tap";
    game->Frames(2);
    EXPECT_EQ(game->Log().Count("Check failure"), 1);
    EXPECT_EQ(game->Log().Count("No bus at the stop while a full one drives off: the next bus decides"), 1);
    return game;
  }
};

TEST_F(NoBusOnTheLastMove, TheNextBusThatTheDockCannotFillFailsTheLevel) {
  ScenarioHarness* game = TapWhileTheBusSetsOut("NoBusOnLastMove.json");
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(Failed(*game));
  ASSERT_TRUE(game->RunUntil([&] { return Failed(*game); }, 120, "the pink bus fails the level"));
  EXPECT_EQ(game->State()["bus"]["color"], "Color1_Pink");
  ExpectOnlyFailureLog(*game, "");
  game->Frames(60);
  ExpectFailedAndSaved(*game);
}

TEST_F(NoBusOnTheLastMove, TheBusDrivingOffCompletesTheLevelWithoutAFailure) {
  ScenarioHarness* game = TapWhileTheBusSetsOut("NoBusOnLastMoveWon.json");
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->RunUntil([&] { return game->State()["level"]["completed"] == true || Failed(*game); }, 120,
                             "the level ends"));
  EXPECT_TRUE(game->State()["level"]["completed"]);
  EXPECT_FALSE(Failed(*game));
  game->Frames(60);
  EXPECT_EQ(game->State()["progression"]["FailureCount"], 0);
  EXPECT_EQ(game->State()["progression"]["CurrentLevel"], 1);
}

// TwoTurnsLastMove.json, 2 moves: a yellow group of 30 stacks (6 x 5) whose move is counted
// 0.37 s after its dispatch, the pink (7,0) beside it, the blue bus at the stop. The second tap
// comes while the first one's move is still uncounted: it is the last move and is judged.
TEST_F(LastMoveScenario, SecondTapWhileTheFirstOnesMoveIsUncountedIsJudgedAsTheLastMove) {
  ScenarioHarness* game = StartLevel("TwoTurnsLastMove.json");
  ASSERT_NE(game, nullptr);

  ASSERT_TRUE(game->Play("tap 1 0\nwait 0.32\ntap 7 0"));
  ASSERT_EQ(game->State()["level"]["moves"], 2) << "the first move is still uncounted at the second tap";
  ASSERT_TRUE(game->RunUntil([&] { return Failed(*game); }, 60, "the level fails"));

  EXPECT_EQ(game->Log().Count("Check failure"), 1);
  EXPECT_TRUE(game->Log().Contains("going to bus: False, going: 0, current: 0 should fail: True"));
  ExpectOnlyFailureLog(*game, "Fail, because guys are not even going to bus");
  game->Frames(60);
  ExpectFailedAndSaved(*game);
}

// The same two turns with a move left over: neither is the last, and a third tap is taken.
TEST_F(LastMoveScenario, TwoTurnsInFlightLeaveTheThirdMoveToTheThirdTap) {
  ScenarioHarness* game = StartLevel("TwoTurnsLastMove.json");
  ASSERT_NE(game, nullptr);
  game->Board().Level()->Moves = 3;
  ASSERT_TRUE(game->Play("tap 1 0\nwait 0.32\ntap 7 0\nwait 3"));
  EXPECT_EQ(game->Log().Count("Check failure"), 0);
  EXPECT_EQ(game->State()["level"]["moves"], 1);
  EXPECT_FALSE(Failed(*game));
}

// TapAfterTheLastMove.json: the same board with 1 move and a yellow bus, which the yellow group
// fills (and so wins the level). A second tap before that move is counted finds no move left.
TEST_F(LastMoveScenario, TapWhileTheLastMoveIsStillUncountedIsNotTaken) {
  ScenarioHarness* game = StartLevel("TapAfterTheLastMove.json");
  ASSERT_NE(game, nullptr);

  ASSERT_TRUE(game->Play("tap 1 0\nwait 0.32\ntap 7 0"));
  ASSERT_TRUE(game->RunUntil([&] { return game->State()["level"]["completed"] == true || Failed(*game); }, 900,
                             "the level ends"));
  EXPECT_TRUE(game->State()["level"]["completed"]);
  EXPECT_EQ(game->Log().Count("Check failure"), 1);
  ExpectOnlyFailureLog(*game, "");
  EXPECT_EQ(game->At(7, 0), (ScenarioHarness::Cell{"Color1_Pink", 4})) << "the pink stack was not taken";
}

}  // namespace
}  // namespace curbside::testing
