#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "framework/SaveDataBase.h"

namespace curbside {

// The player's two switches. Stored as {"HapticsDisabled":false,"SoundsDisabled":true}.
struct GeneralSettings : SaveDataBase<GeneralSettings> {
  static constexpr const char* Key = "GeneralSettings";

  bool HapticsDisabled = false;
  bool SoundsDisabled = false;

  nlohmann::ordered_json ToJson() const;
  // The problems of members that do not read, "" when all do (see ReadSavedCount).
  std::string FromJson(const nlohmann::json& json);
};

}  // namespace curbside
