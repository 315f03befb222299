#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/Bot.h"

namespace curbside {

// A player of `simulate`: the scene's bots (greedy, random, novice), or a player that thinks on
// the rules model: `planner:ITERATIONS` (Monte Carlo tree search before every tap, default 200)
// and `solver:NODES` (a solve of each seed, default 20000 nodes: its win rate is the share of
// seeds that can be won at all, as far as that search sees). Budgets count work, not time, so
// the numbers do not depend on the machine.
struct SimulatedBot {
  enum class Kind { Greedy, Random, Novice, Planner, Solver };
  static constexpr int kDefaultIterations = 200;
  static constexpr int kDefaultNodes = 20000;

  Kind kind = Kind::Greedy;
  int budget = 0;  // the planner's iterations, the solver's nodes

  // "greedy", "planner:200", ...; empty when `name` is none of them.
  static std::optional<SimulatedBot> FromName(const std::string& name);
  std::string Name() const;
  // The planner and the solver play on the model only.
  bool ModelOnly() const { return kind == Kind::Planner || kind == Kind::Solver; }
  // The scene bot's policy (greedy for the model's players).
  BotPolicy Policy() const;

  bool operator==(const SimulatedBot&) const = default;
};

}  // namespace curbside
