#pragma once
#include <cstdint>
#include <vector>

#include "rules/Rules.h"

namespace curbside::search {

// A whole play on the model: the moves made (cells; Successor::kSettle for a wait), the state
// it ended in, and the design measures along the way.
struct ModelPlay {
  std::vector<int> moves;
  rules::RulesState end;
  std::int64_t choices = 0;   // distinct outcomes open at each tap, summed
  std::int32_t taps = 0;
  std::int32_t wastedTaps = 0;  // taps whose group went nowhere or was partly turned away
  bool dockFilled = false;      // every dock slot held passengers at some moment

  bool Won() const { return end.outcome == rules::Outcome::Completed; }

  // Plays `policy` (the scene's bots' choice) from `state` to the end of the level. With
  // `measure`, counts the distinct outcomes at every tap too (a search of the children).
  static ModelPlay Bot(const rules::RulesLevel& level, rules::RulesState state, rules::BotPolicy policy,
                       double mistakes, std::int32_t botSeed, bool measure);
  // Plays the planning bot (Planner, `iterations` a tap) from `state` to the end of the level.
  static ModelPlay Planned(const rules::RulesLevel& level, rules::RulesState state, int iterations,
                           std::int32_t seed, bool measure);
  // Plays the given moves from `state`, then lets the board settle; stops at a refused tap.
  static ModelPlay Moves(const rules::RulesLevel& level, rules::RulesState state, const std::vector<int>& moves);

  // Notes one tap's measures: the choices before it and what the tap did.
  void Note(const rules::RulesLevel& level, const rules::RulesState& before, const rules::TapEvents& events,
            const rules::RulesState& after, bool measure);
};

}  // namespace curbside::search
