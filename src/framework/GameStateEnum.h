#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/data/EnumNames.h"

namespace curbside {

// The coarse game state kept by the game manager.
enum class GameStateEnum : std::int32_t { Menu = 0, Playing = 1 };

template <>
struct EnumNames<GameStateEnum> {
  static constexpr std::pair<GameStateEnum, std::string_view> table[] = {
      {GameStateEnum::Menu, "Menu"},
      {GameStateEnum::Playing, "Playing"},
  };
};

}  // namespace curbside
