#pragma once
#include <cstdint>
#include <optional>

#include "rules/RulesTypes.h"
#include "rules/WeightedPick.h"

namespace curbside::rules {

// The colour of a random refill run and how many more refills keep it.
struct RefillRun {
  Colour colour = kNoColour;
  std::int32_t left = 0;
  bool operator==(const RefillRun&) const = default;
};

// The colour of the next refilled stack, shared by the scene's refill and the model:
//   1. the random run: while refills are left in it, keep its colour; else draw a colour by the
//      reversed passenger counts (the rarest colour the likeliest) and start a run of
//      `groupCount` more refills;
//   2. the override, tested on every refill: the front of the column's off-board queue, else
//      the front of the level's prepared stacks; it replaces the run's colour itself, so the
//      rest of the run takes it too.
struct RefillChoice {
  // `countsInPlay()` -> ColourCounts of active passengers per colour (asked only for a draw);
  // `drawUpTo(total)` -> float in [0, total]; `takeQueued()` and `takePrepared()` ->
  // std::optional<Colour>, consuming what they give.
  template <class CountsInPlay, class DrawUpTo, class TakeQueued, class TakePrepared>
  static Colour Next(RefillRun& run, std::int32_t groupCount, CountsInPlay&& countsInPlay, DrawUpTo&& drawUpTo,
                     TakeQueued&& takeQueued, TakePrepared&& takePrepared) {
    if (run.left != 0) {
      // A run below 0 never ends; it stops counting at the lowest int rather than wrapping.
      if (run.left > INT32_MIN) --run.left;
    } else {
      const ColourCounts weights = WeightedPick::Reverse(countsInPlay());
      if (weights.size > 0) run.colour = WeightedPick::Pick(weights, drawUpTo);
      run.left = groupCount;
    }
    if (const std::optional<Colour> queued = takeQueued()) {
      run.colour = *queued;
    } else if (const std::optional<Colour> prepared = takePrepared()) {
      run.colour = *prepared;
    }
    return run.colour;
  }
};

}  // namespace curbside::rules
