#pragma once
#include <string_view>
#include <utility>

#include "platform/data/EnumNames.h"

namespace curbside {

// Depth compare functions as the interface shader's depth-test-mode property holds them
// (the integer values are the property's values).
enum class DepthCompare {
  Disabled = 0,
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8,
};

template <>
struct EnumNames<DepthCompare> {
  static constexpr std::pair<DepthCompare, std::string_view> table[] = {
      {DepthCompare::Disabled, "Disabled"}, {DepthCompare::Never, "Never"},
      {DepthCompare::Less, "Less"},         {DepthCompare::Equal, "Equal"},
      {DepthCompare::LessEqual, "LessEqual"}, {DepthCompare::Greater, "Greater"},
      {DepthCompare::NotEqual, "NotEqual"}, {DepthCompare::GreaterEqual, "GreaterEqual"},
      {DepthCompare::Always, "Always"},
  };
};

}  // namespace curbside
