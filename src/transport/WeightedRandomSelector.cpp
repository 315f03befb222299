/*
 * Applies the rank-mirroring template to a ColorCountMap by passing its entries through as a pair
 * list.
 */
#include "transport/WeightedRandomSelector.h"

namespace curbside {

ColorCountMap WeightedRandomSelector::ReverseWeights(const ColorCountMap& weights) {
  ColorCountMap reversed;
  for (const auto& [color, weight] : ReverseWeights(weights.Entries())) reversed.Set(color, weight);
  return reversed;
}

}  // namespace curbside
