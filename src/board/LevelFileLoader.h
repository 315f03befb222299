#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "board/LevelTemplateBuilder.h"
#include "platform/data/DataErrors.h"
#include "platform/data/ObjectTemplate.h"

namespace curbside {

class TemplateLibrary;

// Level files on disk and the template library. Every level file in a folder of the data
// directory (levels/first/01.json, levels/looping/03.json; templates/ excepted) becomes a
// template named by its path without extension ("first/01"); one file can also be placed into
// a scene. The passenger copied into the stacks and the stacks' layer come from the scene's
// ResourceManager. All of it reports into DataErrors and never throws.
class LevelFileLoader {
 public:
  // CustomerTemplate of the ResourceManager in scene `sceneName`, and the lowest layer of its
  // ItemLayer mask (layer 0 when it sets none). False, with the reason, when either is missing.
  static bool ContextFromScene(const TemplateLibrary& library, const std::string& sceneName,
                               LevelTemplateBuilder::Context& out, DataErrors& errors);
  // Reads, checks and expands one level file.
  static bool LoadFile(const std::filesystem::path& file, const LevelTemplateBuilder::Context& context,
                       ObjectTemplate& out, DataErrors& errors);
  // Adds every level file under dataDir to the library (sorted by path). A bad file does not
  // stop the others, so one run reports every broken level.
  static bool LoadAll(TemplateLibrary& library, const std::filesystem::path& dataDir, const std::string& sceneName,
                      DataErrors& errors);
  // Names every level file under dataDir in the library, each read only when it is first found
  // (when it is played): the start reads none of them. A broken file is reported then, in the
  // log, naming the file and field. False only when the scene gives no passenger template.
  static bool DeferAll(TemplateLibrary& library, const std::filesystem::path& dataDir, const std::string& sceneName,
                       DataErrors& errors);
  // Expands `file` and appends its root to the roots of scene `sceneName` in the library, so
  // every load and reload of that scene starts with this level in it.
  static bool PlaceInScene(TemplateLibrary& library, const std::filesystem::path& file, const std::string& sceneName,
                           DataErrors& errors);
  // The same for a level file's JSON already read; `file` names it in the errors.
  static bool PlaceInScene(TemplateLibrary& library, const nlohmann::json& content, const std::string& file,
                           const std::string& sceneName, DataErrors& errors);
  // "first/01" for dataDir/first/01.json.
  static std::string TemplateName(const std::filesystem::path& dataDir, const std::filesystem::path& file);
  // The level file LoadAll names `name` ("first/01"); none for a name no level file of dataDir
  // has, so a name from outside cannot reach any other file.
  static std::optional<std::filesystem::path> FileOf(const std::filesystem::path& dataDir, const std::string& name);
};

}  // namespace curbside
