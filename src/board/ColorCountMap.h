#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "board/ItemTypesEnum.h"
#include "rules/RulesTypes.h"

namespace curbside {

// A map from colour to a float (a count or a weight) that enumerates in insertion order; its
// Keys() and Values() are parallel lists. Consumers sort it with stable sorts, so ties go to the
// entry inserted first. A few entries at most: lookups scan.
class ColorCountMap {
 public:
  using Entry = std::pair<ItemTypesEnum, float>;

  ColorCountMap() = default;
  // The colours 0 .. itemTypes - 1 in ascending order, each with 0. [Limit: itemTypes clamped to 0..6]
  static ColorCountMap ForColors(std::int32_t itemTypes);

  // Sets the value of a colour; a new colour goes to the end.
  void Set(ItemTypesEnum color, float value);
  // Adds to the value of a colour; a new colour goes to the end, starting from 0.
  void Add(ItemTypesEnum color, float amount);
  // 0 for a colour not in the map.
  float Get(ItemTypesEnum color) const;
  bool Contains(ItemTypesEnum color) const;

  std::size_t Size() const { return _entries.size(); }
  bool Empty() const { return _entries.empty(); }
  const std::vector<Entry>& Entries() const { return _entries; }
  std::vector<ItemTypesEnum> Keys() const;
  std::vector<float> Values() const;

  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }

  // The same counts in the rules model's fixed form, for the choices the scene shares with it.
  rules::ColourCounts ToRules() const;

  bool operator==(const ColorCountMap& other) const = default;

 private:
  Entry* Find(ItemTypesEnum color);
  const Entry* Find(ItemTypesEnum color) const;

  std::vector<Entry> _entries;
};

}  // namespace curbside
