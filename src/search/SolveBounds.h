#pragma once
#include <cstdint>
#include <string>

#include "rules/Rules.h"

namespace curbside::search {

// What no play from a state can beat, for pruning a search and for proving a level lost.
// Every bound here is admissible: it never calls a winnable state hopeless.
class SolveBounds {
 public:
  // The most passengers the board can hold: its stacks, four each. A tap brings at most this
  // many new ones (the refills of the stacks it emptied).
  static std::int32_t BoardCapacity(const rules::RulesLevel& level);
  // The most passengers that can still drive away with `taps` taps left: those in play now, and
  // the refills of every tap but the last (a refill stands on the board when its tap ends).
  static std::int64_t MostCarried(const rules::RulesLevel& level, const rules::RulesState& state, std::int32_t taps);
  // Taps needed at the least to complete the level from `state` (0 when it is completed);
  // kNever when the moves left cannot be enough.
  static constexpr std::int32_t kNever = INT32_MAX;
  static std::int32_t MinTaps(const rules::RulesLevel& level, const rules::RulesState& state);
  // Why no play from `state` can win, in a sentence; empty when none of these proofs holds:
  //   the objective needs more passengers than the moves left can bring;
  //   the bus at the stop waits for a colour too few of which can ever come, so no bus leaves.
  static std::string Hopeless(const rules::RulesLevel& level, const rules::RulesState& state);

 private:
  // Whether a refill can still bring `colour`: a supply queue or a prepared stack holds it, or
  // some refill may be drawn at random (the prepared stacks do not cover every refill left).
  static bool RefillsCanBring(const rules::RulesLevel& level, const rules::RulesState& state, rules::Colour colour);
};

}  // namespace curbside::search
