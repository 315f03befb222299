#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "designer/DesignerTestSupport.h"
#include "designer/ModelBotPlay.h"

namespace curbside {
namespace {

rules::RulesLevel ModelOfText(const std::string& text) {
  rules::LevelSpec spec;
  EXPECT_EQ(rules::LevelSpec::Read(text, spec), "");
  rules::RulesLevel level;
  std::string error;
  EXPECT_TRUE(rules::RulesLevel::From(spec, rules::RulesScene{}, level, error)) << error;
  return level;
}

std::string ShippedLevelText(const std::string& name) {
  std::ifstream in(testing::GameDataDir() + "/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every bot plays a shipped level to a win or a loss with its cause, never past its moves, and
// the same seed plays the same game.
TEST(ModelBotPlayTest, EachBotPlaysToAnEndThatTheSeedDecides) {
  const rules::RulesLevel level = ModelOfText(ShippedLevelText("first/11"));
  for (const rules::BotPolicy policy : {rules::BotPolicy::Greedy, rules::BotPolicy::Novice, rules::BotPolicy::Random}) {
    ModelBotSettings settings;
    settings.policy = policy;
    int wins = 0;
    for (std::int32_t seed = 1; seed <= 40; ++seed) {
      const PlayResult play = ModelBotPlay::Play(level, seed, settings);
      ASSERT_NE(play.outcome, PlayResult::Outcome::Timeout) << "seed " << seed;
      EXPECT_LE(play.taps, level.Spec().moves) << "seed " << seed;
      EXPECT_EQ(play.Won(), play.failureCause.empty()) << "seed " << seed;
      const PlayResult again = ModelBotPlay::Play(level, seed, settings);
      EXPECT_EQ(again.ToJson(), play.ToJson()) << "seed " << seed;
      wins += play.Won() ? 1 : 0;
    }
    // Depot is a medium level: won often, lost now and then, by every bot.
    EXPECT_GT(wins, 10);
    EXPECT_LT(wins, 40);
  }
}

// Saved failures give 5 more moves each, as the level handler does.
TEST(ModelBotPlayTest, SavedFailuresGiveMoreMoves) {
  const rules::RulesLevel level = ModelOfText(R"({"name": "L", "handler": {"Moves": 1, "ObjectiveAmount": 400},
                                              "rows": ["S S S", "F F F"]})");
  ModelBotSettings settings;
  const PlayResult fresh = ModelBotPlay::Play(level, 1, settings);
  settings.progress.failures = 2;
  const PlayResult helped = ModelBotPlay::Play(level, 1, settings);
  EXPECT_EQ(fresh.outcome, PlayResult::Outcome::Failed);
  EXPECT_EQ(fresh.taps, 1);
  EXPECT_EQ(helped.taps, 11);
}

}  // namespace
}  // namespace curbside
