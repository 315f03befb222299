/*
 * Maps the progress record to and from JSON for the inherited Load and Save.
 */
#include "framework/Progression.h"

#include "framework/SavedMember.h"

namespace curbside {

nlohmann::ordered_json Progression::ToJson() const {
  nlohmann::ordered_json json;
  // Insertion order is the stored order, because ordered_json does not sort its keys.
  json["CurrentLevel"] = CurrentLevel;
  json["FailureCount"] = FailureCount;
  json["WinStreak"] = WinStreak;
  return json;
}

void Progression::FromJson(const nlohmann::json& json) {
  ReadSavedMember(json, "CurrentLevel", CurrentLevel);
  ReadSavedMember(json, "FailureCount", FailureCount);
  ReadSavedMember(json, "WinStreak", WinStreak);
}

}  // namespace curbside
