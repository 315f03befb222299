#pragma once
#include <cstdint>

#include "designer/PlayResult.h"
#include "rules/BotChoice.h"
#include "rules/Rules.h"

namespace curbside {

// How a bot plays on the rules model: the bots of `simulate` (BotChoice, the choice the scene's
// bot makes too) and the saved records the play starts from.
struct ModelBotSettings {
  rules::BotPolicy policy = rules::BotPolicy::Greedy;
  double mistakes = 0.25;          // novice only, [Limit: 0 .. 1]
  int plannerIterations = 0;       // above 0: the planning bot (search::Planner) plays instead
  rules::RulesProgress progress;   // failures, win streak, saved level
};

// One play of a level on the rules model, from Start with the play's seed to its end
// (search::ModelPlay::Bot or ::Planned, as `simulate --engine rules` plays), the bot drawing
// from its own generator seeded by the play's seed. What the level editor's workers run, thousands of
// plays a second, where `simulate` plays the scene.
class ModelBotPlay {
 public:
  // The play's result as `simulate` reports one: outcome, moves left, taps, the cause of a loss
  // and the design measures (choices, wasted taps, a full dock). A board where the bot finds
  // nothing to pick while the level goes on is a Timeout, as the scene would wait until its
  // time limit.
  static PlayResult Play(const rules::RulesLevel& level, std::int32_t seed, const ModelBotSettings& settings);
};

}  // namespace curbside
