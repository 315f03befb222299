/*
 * Draws a colour from a weighted list by walking it and using up the draw, and can mirror the
 * weights so that rare colours become likely.
 */
#include "rules/WeightedPick.h"

#include <algorithm>
#include <numeric>

namespace curbside::rules {

ColourCounts WeightedPick::Reverse(const ColourCounts& weights) {
  std::array<int, kMaxColours> order{};
  std::iota(order.begin(), order.begin() + weights.size, 0);
  // Sorts indices, not weights, so colours and values can be read in opposite directions below:
  // colours 0, 1, 2 at 5, 1, 3 give the order 1, 2, 0 and the values 5, 3, 1.
  std::stable_sort(order.begin(), order.begin() + weights.size, [&](int a, int b) {
    return weights.value[static_cast<std::size_t>(a)] < weights.value[static_cast<std::size_t>(b)];
  });
  ColourCounts reversed;
  reversed.size = weights.size;
  for (int i = 0; i < weights.size; ++i) {
    const auto at = static_cast<std::size_t>(i);
    reversed.colour[at] = weights.colour[static_cast<std::size_t>(order[at])];
    reversed.value[at] = weights.value[static_cast<std::size_t>(order[static_cast<std::size_t>(weights.size - 1 - i)])];
  }
  return reversed;
}

// With weights 2, 3, 1 and r = 4, the first leaves 2, which the second covers.
Colour WeightedPick::AtDraw(const ColourCounts& weights, float r) {
  for (int i = 0; i < weights.size; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (r <= weights.value[at]) return weights.colour[at];
    r -= weights.value[at];
  }
  return weights.colour[static_cast<std::size_t>(weights.size - 1)];
}

float WeightedPick::Total(const ColourCounts& weights) {
  float total = 0.0f;
  for (int i = 0; i < weights.size; ++i) total += weights.value[static_cast<std::size_t>(i)];
  return total;
}

}  // namespace curbside::rules
