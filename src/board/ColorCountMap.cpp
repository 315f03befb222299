/*
 * Keeps pairs of colour and float in a vector, in the order they were added. Lookups and updates
 * go through Find's linear scan. Set appends only when Find misses, so a colour has at most one
 * entry.
 */
#include "board/ColorCountMap.h"

#include <algorithm>

namespace curbside {

ColorCountMap ColorCountMap::ForColors(std::int32_t itemTypes) {
  ColorCountMap map;
  // An itemTypes of 3 gives colours 0, 1, 2; a negative one gives an empty map.
  const std::int32_t count = std::clamp(itemTypes, 0, kColorCount);
  for (std::int32_t c = 0; c < count; ++c) map._entries.emplace_back(static_cast<ItemTypesEnum>(c), 0.0f);
  return map;
}

void ColorCountMap::Set(ItemTypesEnum color, float value) {
  if (Entry* e = Find(color)) {
    e->second = value;
  } else {
    _entries.emplace_back(color, value);
  }
}

// A missing colour reads as 0, so adding 2 to it appends it with 2.
void ColorCountMap::Add(ItemTypesEnum color, float amount) { Set(color, Get(color) + amount); }

float ColorCountMap::Get(ItemTypesEnum color) const {
  const Entry* e = Find(color);
  return e ? e->second : 0.0f;
}

bool ColorCountMap::Contains(ItemTypesEnum color) const { return Find(color) != nullptr; }

std::vector<ItemTypesEnum> ColorCountMap::Keys() const {
  std::vector<ItemTypesEnum> keys;
  keys.reserve(_entries.size());
  for (const auto& [color, value] : _entries) keys.push_back(color);
  return keys;
}

std::vector<float> ColorCountMap::Values() const {
  std::vector<float> values;
  values.reserve(_entries.size());
  for (const auto& [color, value] : _entries) values.push_back(value);
  return values;
}

// The result points into the vector, so a later append may leave it dangling.
ColorCountMap::Entry* ColorCountMap::Find(ItemTypesEnum color) {
  for (auto& e : _entries)
    if (e.first == color) return &e;
  return nullptr;
}

const ColorCountMap::Entry* ColorCountMap::Find(ItemTypesEnum color) const {
  for (const auto& e : _entries)
    if (e.first == color) return &e;
  return nullptr;
}

rules::ColourCounts ColorCountMap::ToRules() const {
  rules::ColourCounts counts;
  // The cast carries the number over, so both sides must number the colours alike.
  for (const Entry& entry : _entries) counts.Add(static_cast<rules::Colour>(entry.first), entry.second);
  return counts;
}

}  // namespace curbside
