#include <gtest/gtest.h>

#include "rules/RulesCheck.h"
#include "rules/RulesTestSupport.h"

namespace curbside::rules {
namespace {

// Random boards, random seeds and random taps (on any cell, pickable or not): every tap keeps
// the invariants, and a tap is a function of the state and the cell.
TEST(RulesInvariantsTest, RandomBoardsAndTapsKeepThemAll) {
  RulesRandom r(2024);
  int accepted = 0;
  for (int board = 0; board < 300; ++board) {
    const LevelSpec spec = testing::RandomSpec(r);
    RulesLevel level;
    std::string error;
    ASSERT_TRUE(RulesLevel::From(spec, RulesScene{}, level, error)) << error;
    RulesState state = Rules::Start(level, r.Range(-1000, 1000), RulesProgress{r.Range(0, 3), r.Range(0, 12), r.Range(0, 40)});
    ASSERT_EQ(RulesCheck::State(level, state), nullptr) << "board " << board;
    std::array<CellIndex, kMaxCells> pickable{};
    for (int tap = 0; tap < 60 && state.outcome == Outcome::Playing; ++tap) {
      const int n = Rules::Pickable(level, state, pickable);
      // Mostly pickable stacks, sometimes any cell (or none at all).
      const int cell = n > 0 && r.Range(0, 4) != 0 ? pickable[static_cast<std::size_t>(r.Range(0, n))]
                                                   : r.Range(-2, level.Cells() + 2);
      TapEvents again;
      const RulesState twice = Rules::Tapped(level, state, cell, &again);
      const RulesState before = state;
      const TapEvents events = Rules::Tap(level, state, cell);
      const char* broken = RulesCheck::Tap(level, before, state, events);
      ASSERT_EQ(broken, nullptr) << broken << " (board " << board << ", tap " << tap << ", cell " << cell << ")";
      ASSERT_TRUE(twice == state) << "the same tap on the same state gave another state";
      ASSERT_EQ(twice.Hash(), state.Hash());
      if (!events.Refused()) ++accepted;
    }
  }
  EXPECT_GT(accepted, 1000) << "the random taps should mostly be taken";
}

}  // namespace
}  // namespace curbside::rules
