// Links the rules model alone (no platform/, no scene): what the web editor's WebAssembly gets.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "rules/Rules.h"

namespace curbside::rules {
namespace {

// A file that cannot be opened gives an empty string here, not an error.
std::string ReadLevel(const std::string& name) {
  std::ifstream in(std::string(CURBSIDE_SOURCE_DIR) + "/levels/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RulesAlone, TheGreedyBotPlaysEveryFirstLevelToItsEnd) {
  for (int n = 1; n <= 30; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "first/%02d", n);
    LevelSpec spec;
    ASSERT_EQ(LevelSpec::Read(ReadLevel(name), spec), "") << name;
    RulesLevel level;
    std::string error;
    ASSERT_TRUE(RulesLevel::From(spec, RulesScene{}, level, error)) << name << ": " << error;
    // Both seeds are fixed, so a level that fails does so again on the next run.
    RulesState state = Rules::Start(level, 1);
    RulesRandom botRandom(7);
    BotView view;
    int taps = 0;
    // The cap ends a level that never finishes; its outcome is then still Playing and the check
    // after the loop fails.
    while (state.outcome == Outcome::Playing && taps < 1000) {
      Rules::FillBotView(level, state, view);
      const int pick = BotChoice::Choose(BotPolicy::Greedy, 0.0, botRandom, view);
      // A negative pick means the bot found nothing to tap. Settle then has to bring the level to
      // an outcome, as no further tap will.
      if (pick < 0) {
        Rules::Settle(level, state);
        break;
      }
      // The pick is an index into the view's stacks, not a board position, so it is turned into
      // the stack's id first.
      const TapEvents events = Rules::Tap(level, state, view.stacks[static_cast<std::size_t>(pick)].id);
      ASSERT_FALSE(events.Refused()) << name << " tap " << taps << ": " << RefusalName(events.refused);
      ++taps;
    }
    EXPECT_NE(state.outcome, Outcome::Playing) << name;
    std::printf("%s %s moves %d taps %d objective %d/%d %s\n", name, OutcomeName(state.outcome), state.moves, taps,
                state.objectiveCounter, state.objectiveAmount, FailureCauseName(state.cause));
  }
}

}  // namespace
}  // namespace curbside::rules
