#include "designer/ModelBotPlay.h"

#include "rules/TapEvents.h"

namespace curbside {

PlayResult ModelBotPlay::Play(const rules::RulesLevel& level, std::int32_t seed, const ModelBotSettings& settings) {
  rules::RulesState state = rules::Rules::Start(level, seed, settings.progress);
  rules::RulesRandom botRandom(rules::BotChoice::BotSeed(seed));
  rules::BotView view;
  PlayResult result;
  result.seed = seed;
  while (state.outcome == rules::Outcome::Playing && result.taps < settings.tapLimit) {
    rules::Rules::FillBotView(level, state, view);
    const int pick = rules::BotChoice::Choose(settings.policy, settings.mistakes, botRandom, view);
    if (pick < 0) {
      // Nothing to tap: a bus counting down may still leave and end the level.
      rules::Rules::Settle(level, state);
      break;
    }
    const rules::TapEvents events = rules::Rules::Tap(level, state, view.stacks[static_cast<std::size_t>(pick)].id);
    if (events.Refused()) break;  // the bot saw a stack the rules refuse: the board is stuck
    ++result.taps;
  }
  result.movesLeft = state.moves;
  switch (state.outcome) {
    case rules::Outcome::Completed:
      result.outcome = PlayResult::Outcome::Completed;
      break;
    case rules::Outcome::Failed:
      result.outcome = PlayResult::Outcome::Failed;
      result.failureCause = rules::FailureCauseName(state.cause);
      break;
    case rules::Outcome::Playing:
      result.outcome = PlayResult::Outcome::Timeout;
      break;
  }
  return result;
}

}  // namespace curbside
