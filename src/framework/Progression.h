#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/SaveDataBase.h"

namespace curbside {

// The player's progress. Stored as {"CurrentLevel":12,"FailureCount":2,"WinStreak":0}.
struct Progression : SaveDataBase<Progression> {
  static constexpr const char* Key = "Progression";

  std::int32_t CurrentLevel = 0;  // the level played next, from 0
  std::int32_t FailureCount = 0;  // failures on the current level since it was last completed
  std::int32_t WinStreak = 0;     // completions in a row, counted from the 21st level on

  nlohmann::ordered_json ToJson() const;
  // The problems of members that do not read, "" when all do (see ReadSavedCount).
  std::string FromJson(const nlohmann::json& json);
};

}  // namespace curbside
