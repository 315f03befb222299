#pragma once
#include <cstdint>
#include <vector>

#include "rules/Rules.h"
#include "search/Successors.h"

namespace curbside::search {

// A player that plans: Monte Carlo tree search on the model before every tap, its iterations
// the skill knob (a few: close to the built-in bot; thousands: a strong player). Each iteration
// runs the four phases:
//   select  - from the root, the child with the best upper confidence bound (UCT), down to a
//             state with a move not yet tried, or to the end of the level;
//   expand  - that move's state becomes a node;
//   simulate- from it, the novice bot (the built-in policy with a quarter of random taps, its
//             draws from the planner's own generator) plays to the end;
//   back up - the play's value (a win: 1/2 and more the more moves it leaves; a loss: less than
//             1/2, more the nearer the objective) is added along the path.
// The tap chosen is the root's most visited move. Deterministic for a seed; no clock, no
// threads, no files.
class Planner {
 public:
  Planner(const rules::RulesLevel& level, int iterations, std::int32_t seed);

  // The move to make now (a cell, or Successor::kSettle); kNone when there is none.
  static constexpr int kNone = -2;
  int Choose(const rules::RulesState& state);

 private:
  struct Node {
    rules::RulesState state;
    int move = kNone;     // the move from the parent
    int parent = -1;
    std::vector<int> children;
    std::vector<Successor> untried;
    int visits = 0;
    double value = 0.0;   // summed
  };

  int Select(int node) const;
  int Expand(int node);
  double Simulate(const rules::RulesState& state);
  void BackUp(int node, double value);
  double Value(const rules::RulesState& end) const;

  const rules::RulesLevel& level_;
  int iterations_;
  rules::RulesRandom random_;
  std::vector<Node> tree_;
  std::int32_t startMoves_ = 1;
};

}  // namespace curbside::search
