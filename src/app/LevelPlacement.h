#pragma once
#include <nlohmann/json.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/DataErrors.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/data/TemplateLibrary.h"

namespace curbside {

// Puts one level file's template into a scene of the library, or takes it out again, so that a
// run can play several level files one after the other (each load of the scene then starts with
// that level in it, as --level-file does for one file).
class LevelPlacement {
 public:
  // Remembers scene `sceneName` as it is now. [Limit: the scene exists]
  LevelPlacement(TemplateLibrary& library, std::string sceneName);

  // Expands a level file's content (`file` names it in the errors) into its template, with the
  // passenger and layer of the scene's ResourceManager. False, with every fault, when unusable.
  bool Expand(const nlohmann::json& content, const std::string& file, ObjectTemplate& out, DataErrors& errors) const;
  // The scene as remembered plus `level`; null for the scene as remembered. Takes effect at the
  // next load of the scene.
  void Place(const ObjectTemplate* level);

  // The level lists of the scene's LevelLoader, by template name: FirstLevels, then
  // LoopingLevels. Empty lists when the scene or its loader is missing.
  static std::vector<std::string> LevelList(const TemplateLibrary& library, const std::string& sceneName,
                                            const char* field);
  // Whether scene `sceneName` has a level to play: a level object in the scene itself, or a
  // LevelLoader with a level in FirstLevels or LoopingLevels (a scene without a loader plays
  // what it holds).
  static bool HasLevelToPlay(const TemplateLibrary& library, const std::string& sceneName);
  // The name of the level the loader plays at `savedLevel` (as LevelLoader chooses it); empty
  // when the lists have none for it.
  static std::string LevelAt(const TemplateLibrary& library, const std::string& sceneName, std::int32_t savedLevel);

 private:
  TemplateLibrary& library_;
  std::string sceneName_;
  SceneDefinition original_;
  const ObjectTemplate* placed_ = nullptr;
};

}  // namespace curbside
