/*
 * Reads a simulated level into the form the rules model plays, and keeps its saved level beside it
 * so that each Start begins from the same records. Of goes from JSON to LevelSpec to RulesLevel
 * and stops with a message at the first step that fails.
 */
#include "designer/ModelLevel.h"

#include "board/LevelFileLoader.h"
#include "framework/LevelLoader.h"
#include "platform/data/JsonFile.h"

namespace curbside {

std::unique_ptr<ModelLevel> ModelLevel::Of(const SimulatedLevel& level, const std::string& dataDir, std::string& error) {
  std::optional<nlohmann::json> content = level.fileContent;
  // A level given as a file brings its content along; only a level known by name is looked up in
  // the data folder.
  if (!content) {
    const auto file = LevelFileLoader::FileOf(dataDir, level.name);
    DataErrors errors;
    if (file) content = ReadJsonFile(*file, errors);
    if (!content) {
      error = level.name + ": no level file of that name in " + dataDir;
      return nullptr;
    }
  }
  rules::LevelSpec spec;
  error = rules::LevelSpec::FromJson(*content, spec);
  // FromJson answers with the error text itself, so an empty string means success.
  if (!error.empty()) {
    error = level.name + ": " + error;
    return nullptr;
  }
  auto model = std::make_unique<ModelLevel>();
  if (!rules::RulesLevel::From(spec, rules::RulesScene{}, model->level_, error)) {
    error = level.name + ": " + error;
    return nullptr;
  }
  model->savedLevel_ = level.savedLevel;
  return model;
}

rules::RulesState ModelLevel::Start(std::int32_t seed, std::int32_t failures, std::int32_t streak) const {
  return rules::Rules::Start(level_, seed, rules::RulesProgress{failures, streak, savedLevel_});
}

std::int32_t ModelLevel::PlayerSeed() const { return LevelLoader::SeedFor(savedLevel_); }

}  // namespace curbside
