#pragma once
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "board/ColorCountMap.h"
#include "platform/core/Random.h"

namespace curbside {

// Weighted draws. Stateless; draws come from Random::Shared().
//
// GetRandomItem reports bad arguments by throwing std::invalid_argument with one of the texts
// below. These are the game's only thrown errors: the callers build their lists from one count
// map, so a throw means a programming error, not bad data.
class WeightedRandomSelector {
 public:
  static constexpr const char* kEmptyError = "List of items or weights is empty.";
  static constexpr const char* kLengthError = "Number of items and weights must be equal.";
  static constexpr const char* kNegativeError = "Weights cannot be negative.";

  // One of `items`, item i with probability weights[i] / sum. A single item is returned without
  // a draw (its weight unread); an all-zero list returns the first item.
  // Throws std::invalid_argument: empty lists, different lengths, a negative weight.
  template <class T>
  static T GetRandomItem(const std::vector<T>& items, const std::vector<float>& weights);

  // The item that a draw `r` in [0, sum of weights] selects: the first i with r <= weight i after
  // subtracting the weights before it, so a draw on a boundary takes the earlier item; the last
  // item when rounding runs past the end. [Limit: items non-empty, sizes equal]
  template <class T>
  static T ItemAtDraw(const std::vector<T>& items, const std::vector<float>& weights, float r);

  // The same keys with the values mirrored by rank: the lightest entry gets the heaviest value.
  // The result lists the keys by ascending original value (stable: ties keep their order), and
  // of two equal values the later one receives the smaller partner.
  template <class K>
  static std::vector<std::pair<K, float>> ReverseWeights(const std::vector<std::pair<K, float>>& weights);
  static ColorCountMap ReverseWeights(const ColorCountMap& weights);
};

template <class T>
T WeightedRandomSelector::GetRandomItem(const std::vector<T>& items, const std::vector<float>& weights) {
  if (items.empty() || weights.empty()) throw std::invalid_argument(kEmptyError);
  if (items.size() != weights.size()) throw std::invalid_argument(kLengthError);
  if (items.size() == 1) return items.front();
  float total = 0.0f;
  for (float w : weights) {
    if (w < 0.0f) throw std::invalid_argument(kNegativeError);
    total += w;
  }
  return ItemAtDraw(items, weights, Random::Shared().Range(0.0f, total));
}

template <class T>
T WeightedRandomSelector::ItemAtDraw(const std::vector<T>& items, const std::vector<float>& weights, float r) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (r <= weights[i]) return items[i];
    r -= weights[i];
  }
  return items.back();
}

template <class K>
std::vector<std::pair<K, float>> WeightedRandomSelector::ReverseWeights(const std::vector<std::pair<K, float>>& weights) {
  std::vector<std::pair<K, float>> sorted = weights;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<std::pair<K, float>> reversed;
  reversed.reserve(sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) reversed.emplace_back(sorted[i].first, sorted[sorted.size() - 1 - i].second);
  return reversed;
}

}  // namespace curbside
