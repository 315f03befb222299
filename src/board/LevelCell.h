#pragma once
#include <optional>
#include <string_view>

#include "board/ItemTypesEnum.h"

namespace curbside {

// One token of a level file's rows: what stands in that cell of the board.
//   S  stack of four passengers      F  front-row stack       ~  off-screen supply stack
//   O  empty stack                   FO empty front-row stack
//   E  exit cell                     #  blocked cell          .  no cell
// A digit 1..6 after S, F or ~ pre-places that colour (S3 = Color3_Yellow).
struct LevelCell {
  enum class Kind { Stack, Exit, Blocked, Hole };

  Kind kind = Kind::Hole;
  bool front = false;      // stack of the front row (ExitGroup)
  bool offScreen = false;  // supply entry: its colour is queued for its column
  bool empty = false;      // stack without passengers
  std::optional<ItemTypesEnum> preplaced;

  // The cell a token stands for; none for an unknown token.
  static std::optional<LevelCell> FromToken(std::string_view token);

  bool IsStack() const { return kind == Kind::Stack; }
  bool HasPassengers() const { return IsStack() && !empty; }
};

}  // namespace curbside
