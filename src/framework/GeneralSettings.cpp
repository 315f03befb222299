/*
 * Converts the two switches to and from JSON for SaveDataBase.
 */
#include "framework/GeneralSettings.h"

#include "framework/SavedMember.h"

namespace curbside {

nlohmann::ordered_json GeneralSettings::ToJson() const {
  nlohmann::ordered_json json;
  json["HapticsDisabled"] = HapticsDisabled;
  json["SoundsDisabled"] = SoundsDisabled;
  return json;
}

std::string GeneralSettings::FromJson(const nlohmann::json& json) {
  // Any problem text makes Load return a fresh record, so a half-read one is not used.
  return JoinSavedProblems({ReadSavedMember(json, "HapticsDisabled", HapticsDisabled),
                            ReadSavedMember(json, "SoundsDisabled", SoundsDisabled)});
}

}  // namespace curbside
