#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "search/ModelPlay.h"
#include "search/Planner.h"

namespace curbside::search {
namespace {

using namespace rules;

RulesLevel ShippedLevel(const std::string& name) {
  std::ifstream in(std::filesystem::path(CURBSIDE_SOURCE_DIR) / "levels" / (name + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  LevelSpec spec;
  EXPECT_EQ(LevelSpec::Read(text.str(), spec), "") << name;
  RulesLevel level;
  std::string error;
  EXPECT_TRUE(RulesLevel::From(spec, RulesScene{}, level, error)) << error;
  return level;
}

// Planning pays on a hard level: over the same seeds the planner wins more often than the
// built-in bot it starts its rollouts from, more iterations at least as often as fewer.
TEST(PlannerTest, MoreIterationsWinMoreOftenThanTheBuiltInBot) {
  const RulesLevel level = ShippedLevel("first/08");
  int greedy = 0, few = 0, many = 0;
  for (std::int32_t seed = 1; seed <= 12; ++seed) {
    const RulesState start = Rules::Start(level, seed);
    greedy += ModelPlay::Bot(level, start, BotPolicy::Greedy, 0.0, seed, false).Won();
    few += ModelPlay::Planned(level, start, 8, seed, false).Won();
    many += ModelPlay::Planned(level, start, 80, seed, false).Won();
  }
  EXPECT_GT(many, greedy);
  EXPECT_GE(many, few);
}

// The same seed plans the same play; the play's moves replay to the same end.
TEST(PlannerTest, PlansAreDeterministicAndReplay) {
  const RulesLevel level = ShippedLevel("first/06");
  const RulesState start = Rules::Start(level, 6);
  const ModelPlay a = ModelPlay::Planned(level, start, 40, 3, true);
  const ModelPlay b = ModelPlay::Planned(level, start, 40, 3, true);
  EXPECT_EQ(a.moves, b.moves);
  EXPECT_GT(a.choices, a.taps) << "first/06 offers a real choice at most taps";
  const ModelPlay again = ModelPlay::Moves(level, start, a.moves);
  EXPECT_EQ(again.end.outcome, a.end.outcome);
  EXPECT_EQ(again.end.moves, a.end.moves);
}

}  // namespace
}  // namespace curbside::search
