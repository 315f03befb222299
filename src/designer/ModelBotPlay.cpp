/*
 * Plays one level on the rules model with a bot or the planner and translates the model's end
 * state into a PlayResult. It keeps no state between calls: what a play depends on comes in
 * through the arguments.
 */
#include "designer/ModelBotPlay.h"

#include "rules/TapEvents.h"
#include "search/ModelPlay.h"

namespace curbside {

PlayResult ModelBotPlay::Play(const rules::RulesLevel& level, std::int32_t seed, const ModelBotSettings& settings) {
  const rules::RulesState start = rules::Rules::Start(level, seed, settings.progress);
  const search::ModelPlay play =
      settings.plannerIterations > 0
          ? search::ModelPlay::Planned(level, start, settings.plannerIterations, seed, /*measure=*/true)
          : search::ModelPlay::Bot(level, start, settings.policy, settings.mistakes, seed, /*measure=*/true);
  // The names of level and bot and the bot's seed keep their defaults; a caller that needs them
  // must fill them in.
  PlayResult result;
  result.seed = seed;
  result.timed = false;
  result.taps = play.taps;
  result.movesLeft = play.end.moves;
  result.choices = play.choices;
  result.wastedTaps = play.wastedTaps;
  result.dockFilled = play.dockFilled;
  switch (play.end.outcome) {
    case rules::Outcome::Completed:
      result.outcome = PlayResult::Outcome::Completed;
      break;
    case rules::Outcome::Failed:
      result.outcome = PlayResult::Outcome::Failed;
      result.failureCause = rules::FailureCauseName(play.end.cause);
      break;
    case rules::Outcome::Playing:
      result.outcome = PlayResult::Outcome::Timeout;
      break;
  }
  return result;
}

}  // namespace curbside
