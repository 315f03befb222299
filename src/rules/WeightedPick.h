#pragma once
#include "rules/RulesTypes.h"

namespace curbside::rules {

// Weighted draws over a colour count, shared by the refill of the scene and the model.
struct WeightedPick {
  // The same colours with the values mirrored by rank: the lightest gets the heaviest value.
  // The result lists the colours by ascending original value (stable: ties keep their order).
  static ColourCounts Reverse(const ColourCounts& weights);
  // The colour a draw r in [0, sum of weights] selects: the first i with r <= weight i after
  // subtracting the weights before it; the last when rounding runs past the end.
  // [Limit: weights.size >= 1]
  static Colour AtDraw(const ColourCounts& weights, float r);
  // The sum of the weights in list order, as the draw's upper end.
  static float Total(const ColourCounts& weights);

  // One colour, colour i with probability weight i / sum. One colour is returned without a
  // draw; otherwise `drawUpTo(total)` gives a float in [0, total]. [Limit: weights.size >= 1,
  // weights >= 0]
  template <class DrawUpTo>
  static Colour Pick(const ColourCounts& weights, DrawUpTo&& drawUpTo) {
    if (weights.size == 1) return weights.colour[0];
    return AtDraw(weights, drawUpTo(Total(weights)));
  }
};

}  // namespace curbside::rules
