#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/data/EnumNames.h"

namespace curbside {

// The colour of a passenger, stack, grid cell, bus or dock slot. A level plays the colours
// 0 .. ItemTypes - 1; None means "no colour" and is never drawn at random.
enum class ItemTypesEnum : std::int32_t {
  Color1_Pink = 0,
  Color2_Blue = 1,
  Color3_Yellow = 2,
  Color4_Red = 3,
  Color5_Purple = 4,
  Color6_X = 5,
  None = 6,
};

// Number of real colours (every value below None).
inline constexpr std::int32_t kColorCount = 6;

template <>
struct EnumNames<ItemTypesEnum> {
  static constexpr std::pair<ItemTypesEnum, std::string_view> table[] = {
      {ItemTypesEnum::Color1_Pink, "Color1_Pink"},     {ItemTypesEnum::Color2_Blue, "Color2_Blue"},
      {ItemTypesEnum::Color3_Yellow, "Color3_Yellow"}, {ItemTypesEnum::Color4_Red, "Color4_Red"},
      {ItemTypesEnum::Color5_Purple, "Color5_Purple"}, {ItemTypesEnum::Color6_X, "Color6_X"},
      {ItemTypesEnum::None, "None"},
  };
};

}  // namespace curbside
