#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/data/ObjectTemplate.h"

namespace curbside {

// A level to measure: a level of the data, chosen through the saved level it is played at, or
// a level file placed into the main scene.
struct SimulatedLevel {
  std::string name;              // "first/03", or the level file's path as given
  std::int32_t savedLevel = 0;   // Progression.CurrentLevel while it is played
  std::optional<nlohmann::json> fileContent;    // a level file: its JSON
  std::shared_ptr<ObjectTemplate> fileTemplate;  // a level file: its expanded template
  std::string dataName;          // its name in the data ("first/03") when it is a level of the data
  std::string contentHash;       // of the level file's text (see ContentHash)
};

}  // namespace curbside
