#include "rules/BusChoice.h"

#include <algorithm>
#include <numeric>

namespace curbside::rules {

namespace {

// Indexes of a count ordered by value; stable, so ties keep map order (lower colour first).
std::array<int, kMaxColours> OrderedByValue(const ColourCounts& counts, bool descending) {
  std::array<int, kMaxColours> order{};
  std::iota(order.begin(), order.begin() + counts.size, 0);
  std::stable_sort(order.begin(), order.begin() + counts.size, [&](int a, int b) {
    const float va = counts.value[static_cast<std::size_t>(a)];
    const float vb = counts.value[static_cast<std::size_t>(b)];
    return descending ? va > vb : va < vb;
  });
  return order;
}

}  // namespace

Colour BusChoice::MostPresent(const BusChoiceInput& in, const BusMemory& memory) {
  const ColourCounts& counts = in.passengers;
  if (counts.size == 0) return 0;
  const auto order = OrderedByValue(counts, true);
  const Colour first = counts.colour[static_cast<std::size_t>(order[0])];
  // The second bus avoids the first one's colour; with one colour in play there is no other.
  if (memory.Holds(first) && counts.size > 1) return counts.colour[static_cast<std::size_t>(order[1])];
  return first;
}

int BusChoice::Pool(const BusChoiceInput& in, std::array<Colour, kMaxColours>& pool) {
  int size = 0;
  Colour leastUsed = kNoColour;
  if (in.itemTypes >= kLeastUsedRuleFrom && in.stacksOnBoard.size > 0)
    leastUsed = in.stacksOnBoard.colour[static_cast<std::size_t>(OrderedByValue(in.stacksOnBoard, false)[0])];
  for (int i = 0; i < in.poolSize; ++i) {
    const Colour c = in.pool[static_cast<std::size_t>(i)];
    if (in.itemTypes >= kLeastUsedRuleFrom && (c == leastUsed || c == kNoColour)) continue;
    pool[static_cast<std::size_t>(size++)] = c;
  }
  return size;
}

}  // namespace curbside::rules
