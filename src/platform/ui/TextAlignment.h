/*
 * Defines the nine places a label's text can take in its rect and pairs each with a name.
 */
#pragma once
#include <string_view>
#include <utility>

#include "platform/data/EnumNames.h"

namespace curbside {

// Where a label's text sits in its rect: vertical band, then horizontal position.
enum class TextAlignment {
  // Values run row by row from 0, so value / 3 is the band and value % 3 the horizontal position:
  // MiddleRight is 5, band 1, position 2.
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

template <>
struct EnumNames<TextAlignment> {
  // A new enumerator needs its own row here, as nothing derives the names from the enum.
  static constexpr std::pair<TextAlignment, std::string_view> table[] = {
      {TextAlignment::UpperLeft, "UpperLeft"},     {TextAlignment::UpperCenter, "UpperCenter"},
      {TextAlignment::UpperRight, "UpperRight"},   {TextAlignment::MiddleLeft, "MiddleLeft"},
      {TextAlignment::MiddleCenter, "MiddleCenter"}, {TextAlignment::MiddleRight, "MiddleRight"},
      {TextAlignment::LowerLeft, "LowerLeft"},     {TextAlignment::LowerCenter, "LowerCenter"},
      {TextAlignment::LowerRight, "LowerRight"},
  };
};

}  // namespace curbside
