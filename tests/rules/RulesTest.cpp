/*
 * Plays small boards, written inline as JSON, through the rules model without the engine. A test
 * builds a RulesLevel, gets a RulesState from Rules::Start and passes both to Rules::Tap, which
 * changes the state in place and returns what happened as TapEvents. Tests that must show a
 * refusal changes nothing, or that check a whole transition, copy the state before tapping. The
 * parameterised suites cover the last move and the effect of saved progress.
 */
#include "rules/Rules.h"

#include <gtest/gtest.h>

#include "rules/RulesCheck.h"
#include "rules/RulesTestSupport.h"

namespace curbside::rules {
namespace {

using testing::LevelOf;

// Colours count from zero while the level text counts from one: Color1_Pink and the 1 in "S1" are
// 0 here, Color2_Blue is 1.
constexpr Colour kPink = 0;
constexpr Colour kBlue = 1;

// Pink, blue and yellow columns two stacks deep: each column is one group of eight passengers.
std::string Columns(const std::string& handler, const std::string& tutorial = "") {
  return R"({"name": "T", "handler": )" + handler + R"(, "rows": ["S1 S2 S3", "F1 F2 F3"])" + tutorial + "}";
}

// Rows are written back to front, so y 0 is the last row of the text.
int Cell(const RulesLevel& level, int x, int y) { return level.CellAt(x, y); }

TEST(RulesTest, AStackWhoseGroupReachesNoFrontStackIsRefusedAndChangesNothing) {
  // Cell (0,1) is the pink S1. Its neighbours, S2 beside it and F2 in front, are blue, so its
  // group never touches the front row. Cell (5,5) lies outside this 2 x 2 board.
  const RulesLevel level = LevelOf(R"({"name": "T", "handler": {"ItemTypes": 3}, "rows": ["S1 S2", "F2 F1"]})");
  RulesState state = Rules::Start(level, 1);
  const RulesState before = state;
  const TapEvents events = Rules::Tap(level, state, Cell(level, 0, 1));
  EXPECT_EQ(events.refused, Refusal::NoPathToExit);
  EXPECT_TRUE(state == before);
  EXPECT_EQ(Rules::Tap(level, state, Cell(level, 5, 5)).refused, Refusal::NotAStack);
}

TEST(RulesTest, ATutorialStepRefusesOtherColoursUntilItsBusHasLeft) {
  const RulesLevel level = LevelOf(Columns(R"({"ItemTypes": 3, "ObjectiveAmount": 200, "BusList": ["Color2_Blue"]})",
                                           R"(, "tutorial": {"steps": [{"ColorRequired": true, "Color": "Color2_Blue"},
                                                                       {"ColorRequired": false}]})"));
  RulesState state = Rules::Start(level, 3);
  EXPECT_EQ(Rules::RequiredColour(level, state), kBlue);
  const RulesState before = state;
  EXPECT_EQ(Rules::Tap(level, state, Cell(level, 0, 0)).refused, Refusal::TutorialColour);
  EXPECT_TRUE(state == before);
  // Blue fills the blue bus; once it has left, the next step asks for nothing.
  const TapEvents blue = Rules::Tap(level, state, Cell(level, 1, 0));
  ASSERT_FALSE(blue.Refused());
  EXPECT_EQ(blue.destination, Destination::Bus);
  ASSERT_EQ(blue.departureCount, 1);
  // The departing blue bus ends step 0, and step 1 requires no colour, so the index already stands
  // at 2, past both steps.
  EXPECT_EQ(state.tutorialStep, 2);
  EXPECT_EQ(Rules::RequiredColour(level, state), kNoColour);
}

struct LastMoveCase {
  const char* name;
  int x;                 // the column tapped on the last move
  const char* rows;
  FailureCause cause;
};

// The leading :: is needed, because inside this namespace plain testing means
// curbside::rules::testing from the support header.
class RulesLastMoveTest : public ::testing::TestWithParam<LastMoveCase> {};

// The first bus is pink (the most passengers); the last move must fill it.
TEST_P(RulesLastMoveTest, FailsWhenItCannotFillTheBus) {
  const LastMoveCase& c = GetParam();
  const RulesLevel level =
      LevelOf(std::string(R"({"name": "T", "handler": {"ItemTypes": 3, "Moves": 1}, "rows": )") + c.rows + "}");
  RulesState state = Rules::Start(level, 5);
  // Without a BusList the model picks the first bus itself; the cases below only make sense if
  // that bus is pink.
  ASSERT_EQ(state.bus.colour, kPink);
  const TapEvents events = Rules::Tap(level, state, Cell(level, c.x, 0));
  EXPECT_EQ(events.outcome, c.cause == FailureCause::None ? Outcome::Playing : Outcome::Failed);
  EXPECT_EQ(state.cause, c.cause);
  EXPECT_EQ(state.moves, 0);
}

// A stack holds four. In FourOfEight the tapped F1 has blue behind it and beside it, so only four
// board a bus of eight; in EightOfEight the whole pink column goes. Each case spends the single
// move, so the cause alone tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, RulesLastMoveTest,
    ::testing::Values(LastMoveCase{"AnotherColour", 1, R"(["S1 S2 S1", "F1 F2 F1"])", FailureCause::NotToBus},
                      LastMoveCase{"FourOfEight", 0, R"(["S2 S1 S1", "F1 F2 F1"])", FailureCause::BusNotFull},
                      // Eight fill the bus; what follows is the next bus's check.
                      LastMoveCase{"EightOfEight", 0, R"(["S1 S2 S1", "F1 F2 F1"])", FailureCause::OutOfMovesBus}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RulesTest, AFullSlotTurnsTheRestAwayAndNoPassengerIsLost) {
  const RulesLevel level = LevelOf(R"({"name": "T", "handler": {"ItemTypes": 3, "BusList": ["Color2_Blue"]},
                                      "rows": ["S1 S1 S1 S1 S1", "F1 F1 F1 F1 F1"]})");
  RulesState state = Rules::Start(level, 2);
  const RulesState before = state;
  const TapEvents events = Rules::Tap(level, state, Cell(level, 2, 0));
  EXPECT_EQ(events.destination, Destination::Dock);
  EXPECT_EQ(events.toDock, level.Scene().slotCapacity);
  // Ten pink stacks of four form one group of 40. The blue bus cannot take them, so one slot fills
  // to its capacity and the others are turned away, yet all ten stacks are refilled.
  EXPECT_EQ(events.turnedAway, 40 - level.Scene().slotCapacity);
  EXPECT_EQ(events.refillCount, 10);
  // RulesCheck::Tap compares the states on both sides of the tap and gives nullptr when it finds
  // nothing wrong, hence the copy taken before.
  EXPECT_EQ(RulesCheck::Tap(level, before, state, events), nullptr);
}

// The dock fills the pink bus after the blue one has left, with nobody of the tap still
// walking: it counts down at the stop, and the next tap (or Settle) sees it go.
TEST(RulesTest, ABusTheDockFillsAfterTheTapWaitsForTheNextTap) {
  const RulesLevel level = LevelOf(Columns(R"({"ItemTypes": 3, "Moves": 9, "ObjectiveAmount": 200,
                                               "BusList": ["Color2_Blue", "Color1_Pink"]})"));
  RulesState state = Rules::Start(level, 4);
  ASSERT_EQ(state.bus.colour, kBlue);
  const TapEvents pink = Rules::Tap(level, state, Cell(level, 0, 0));
  EXPECT_EQ(pink.destination, Destination::Dock);
  EXPECT_EQ(state.dockCount[0], 8);
  const TapEvents blue = Rules::Tap(level, state, Cell(level, 1, 0));
  ASSERT_EQ(blue.departureCount, 1);
  EXPECT_EQ(blue.departures[0].next, kPink);
  EXPECT_EQ(blue.departures[0].boardedFromDock, 8);
  // The pink bus is full but not yet counted: the counter shows only the blue eight until Settle
  // adds the pink eight, making 16. The objective of 200 keeps the level from ending meanwhile.
  EXPECT_TRUE(state.bus.full);
  EXPECT_EQ(state.objectiveCounter, 8);
  Rules::Settle(level, state);
  EXPECT_EQ(state.objectiveCounter, 16);
  EXPECT_FALSE(state.bus.full);
}

struct ProgressCase {
  const char* name;
  RulesProgress progress;
  std::int32_t moves;
  std::int32_t objective;
};

class RulesProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(RulesProgressTest, SavedFailuresAndStreaksAdjustTheLevel) {
  // 50 moves and an objective of 500 are the unadjusted values; a case that expects either number
  // expects no change to it.
  const RulesLevel level = LevelOf(Columns(R"({"ItemTypes": 3, "Moves": 50, "ObjectiveAmount": 500})"));
  const RulesState state = Rules::Start(level, 1, GetParam().progress);
  EXPECT_EQ(state.moves, GetParam().moves);
  EXPECT_EQ(state.objectiveAmount, GetParam().objective);
}

// Failures raise only the moves, 50 to 65, and a streak raises only the objective. A streak of 12
// gives 600, while 45 stops at 700. StreakLate and StreakTooEarly differ only in the third value,
// 30 against 20, and with 20 the streak has no effect.
INSTANTIATE_TEST_SUITE_P(Cases, RulesProgressTest,
                         ::testing::Values(ProgressCase{"ThreeFailures", {3, 0, 0}, 65, 500},
                                           ProgressCase{"StreakLate", {0, 12, 30}, 50, 600},
                                           ProgressCase{"StreakCapped", {0, 45, 30}, 50, 700},
                                           ProgressCase{"StreakTooEarly", {0, 12, 20}, 50, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curbside::rules
