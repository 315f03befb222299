/*
 * Converts between a bot's name on the command line and its kind and budget, and maps the kind to
 * a policy for the scene. Name writes the budget out, so "planner" comes back as "planner:200",
 * which FromName reads as the same bot.
 */
#include "designer/SimulatedBot.h"

#include <charconv>

namespace curbside {

std::optional<SimulatedBot> SimulatedBot::FromName(const std::string& name) {
  const std::size_t colon = name.find(':');
  // Without a colon the position is npos and substr takes the whole name.
  const std::string word = name.substr(0, colon);
  SimulatedBot bot;
  if (word == "planner" || word == "solver") {
    bot.kind = word == "planner" ? Kind::Planner : Kind::Solver;
    bot.budget = bot.kind == Kind::Planner ? kDefaultIterations : kDefaultNodes;
    if (colon == std::string::npos) return bot;
    const char* first = name.data() + colon + 1;
    const char* last = name.data() + name.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The digits must reach the end of the name: "planner:" and "planner:20x" are refused, as is a
    // budget outside 1 to 100000000.
    if (error != std::errc() || end != last || value < 1 || value > 100000000) return std::nullopt;
    bot.budget = value;
    return bot;
  }
  // The other bots have no budget, so "greedy:5" is refused.
  if (colon != std::string::npos) return std::nullopt;
  const auto policy = BotPolicyFromName(word);
  if (!policy) return std::nullopt;
  bot.kind = *policy == BotPolicy::Random ? Kind::Random : *policy == BotPolicy::Novice ? Kind::Novice : Kind::Greedy;
  return bot;
}

std::string SimulatedBot::Name() const {
  switch (kind) {
    case Kind::Planner:
      return "planner:" + std::to_string(budget);
    case Kind::Solver:
      return "solver:" + std::to_string(budget);
    default:
      return BotPolicyName(Policy());
  }
}

BotPolicy SimulatedBot::Policy() const {
  switch (kind) {
    case Kind::Random:
      return BotPolicy::Random;
    case Kind::Novice:
      return BotPolicy::Novice;
    default:
      return BotPolicy::Greedy;
  }
}

}  // namespace curbside
