#pragma once
#include "rules/RulesLevel.h"
#include "rules/RulesState.h"
#include "rules/TapEvents.h"

namespace curbside::rules {

// The invariants every tap keeps, for tests and the fuzz target: no passenger is created or lost
// (board + dock + bus + carried + turned away = start + 4 per refill), a refused tap changes
// nothing, moves never go up, and the model stays within its fixed bounds.
struct RulesCheck {
  // The first invariant the tap from `before` to `after` broke; null when it kept them all.
  static const char* Tap(const RulesLevel& level, const RulesState& before, const RulesState& after,
                         const TapEvents& events);
  // The first invariant `state` breaks on its own; null when none.
  static const char* State(const RulesLevel& level, const RulesState& state);
};

}  // namespace curbside::rules
