/*
 * Writes the three progress counts as JSON and reads them back for SaveDataBase.
 */
#include "framework/Progression.h"

#include "framework/SavedMember.h"

namespace curbside {

nlohmann::ordered_json Progression::ToJson() const {
  nlohmann::ordered_json json;
  json["CurrentLevel"] = CurrentLevel;
  json["FailureCount"] = FailureCount;
  json["WinStreak"] = WinStreak;
  return json;
}

std::string Progression::FromJson(const nlohmann::json& json) {
  // One unreadable count resets all three: Load sets the text aside and starts again from level 0.
  return JoinSavedProblems({ReadSavedCount(json, "CurrentLevel", CurrentLevel),
                            ReadSavedCount(json, "FailureCount", FailureCount),
                            ReadSavedCount(json, "WinStreak", WinStreak)});
}

}  // namespace curbside
