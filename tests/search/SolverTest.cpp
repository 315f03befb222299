#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "search/ModelPlay.h"
#include "search/Solver.h"
#include "search/Successors.h"

namespace curbside::search {
namespace {

using namespace rules;

std::filesystem::path Source() { return CURBSIDE_SOURCE_DIR; }

RulesLevel LevelOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  LevelSpec spec;
  EXPECT_EQ(LevelSpec::Read(text.str(), spec), "") << file;
  RulesLevel level;
  std::string error;
  EXPECT_TRUE(RulesLevel::From(spec, RulesScene{}, level, error)) << error;
  return level;
}

// The most moves any winning play has left, by trying every play (tiny levels only).
int BestByBruteForce(const RulesLevel& level, const RulesState& state) {
  if (state.outcome == Outcome::Completed) return state.moves;
  int best = -1;
  std::vector<Successor> next;
  Successors::Of(level, state, next);
  for (const Successor& s : next) best = std::max(best, BestByBruteForce(level, s.state));
  return best;
}

// A board that needs more passengers than its moves can bring, and a first bus whose colour
// never comes: both proved lost at once, with the reason.
TEST(SolverTest, ProvesLevelsThatCannotBeWonAndSaysWhy) {
  struct Case {
    const char* file;
    const char* reason;
  };
  for (const Case& c : {Case{"TooFewMoves.json", "needs 480 more passengers, but 4 moves can bring at most 400"},
                        Case{"BusNeverComes.json", "waits for Color3_Yellow"}}) {
    const RulesLevel level = LevelOf(Source() / "tests/designer/data" / c.file);
    Solver solver(level, 12);
    const SolveResult result = solver.Solve(Rules::Start(level, 1), {5.0, 1 << 20});
    EXPECT_EQ(result.verdict, SolveResult::Verdict::NoWin) << c.file;
    EXPECT_TRUE(result.complete) << c.file;
    EXPECT_NE(result.proof.find(c.reason), std::string::npos) << result.proof;
  }
}

// On tiny levels a complete search agrees with trying every play, win or no win.
TEST(SolverTest, ACompleteSearchFindsTheMostMovesLeftThatAnyPlayHas) {
  for (const char* file : {"OneBus.json", "TwoBuses.json", "OneColumn.json"}) {
    const RulesLevel level = LevelOf(Source() / "tests/designer/data" / file);
    for (std::int32_t seed = 1; seed <= 4; ++seed) {
      const RulesState start = Rules::Start(level, seed);
      Solver solver(level, 12);
      const SolveResult result = solver.Solve(start, {1000.0, 1 << 22});
      ASSERT_TRUE(result.complete) << file << " seed " << seed;
      const int best = BestByBruteForce(level, start);
      if (best < 0) {
        EXPECT_EQ(result.verdict, SolveResult::Verdict::NoWin) << file << " seed " << seed;
      } else {
        EXPECT_EQ(result.verdict, SolveResult::Verdict::Won) << file << " seed " << seed;
        EXPECT_EQ(result.movesLeft, best) << file << " seed " << seed;
      }
    }
  }
}

// On shipped levels: never behind the built-in bot, and the line found plays to that win.
TEST(SolverTest, WinsWithAtLeastTheBotsMovesLeftAndItsLinePlaysToTheWin) {
  for (const char* name : {"first/03", "first/06", "first/08", "looping/18"}) {
    const RulesLevel level = LevelOf(Source() / "levels" / (std::string(name) + ".json"));
    for (std::int32_t seed = 1; seed <= 3; ++seed) {
      const RulesState start = Rules::Start(level, seed);
      const ModelPlay greedy = ModelPlay::Bot(level, start, BotPolicy::Greedy, 0.0, seed, false);
      Solver solver(level, 16);
      const SolveResult result = solver.Solve(start, {1000.0, 20000});
      if (greedy.Won()) {
        ASSERT_EQ(result.verdict, SolveResult::Verdict::Won) << name << " seed " << seed;
        EXPECT_GE(result.movesLeft, greedy.end.moves) << name << " seed " << seed;
      }
      if (result.verdict != SolveResult::Verdict::Won) continue;
      const ModelPlay line = ModelPlay::Moves(level, start, result.moves);
      EXPECT_TRUE(line.Won()) << name << " seed " << seed;
      EXPECT_EQ(line.end.moves, result.movesLeft) << name << " seed " << seed;
    }
  }
}

}  // namespace
}  // namespace curbside::search
