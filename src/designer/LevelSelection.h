#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "designer/SimulatedLevel.h"
#include "platform/data/DataErrors.h"

namespace curbside {

class LevelPlacement;
class TemplateLibrary;

// Which levels a simulation plays, in order.
class LevelSelection {
 public:
  // Every level of the loaded data in play order: the loader's FirstLevels, then LoopingLevels,
  // each at the saved level that plays it.
  static std::vector<SimulatedLevel> InPlayOrder(const TemplateLibrary& library, const std::string& sceneName);
  // Level files as given, a folder standing for every level file below it (sorted; templates/
  // and scene.json left out). False, with every fault found, when a file is not a usable level.
  static bool FromPaths(const std::vector<std::string>& paths, const LevelPlacement& placement,
                        std::vector<SimulatedLevel>& out, DataErrors& errors);
  // The level files of a path: the file itself, or those below a folder.
  static std::vector<std::string> LevelFilesOf(const std::string& path);
  // What the designer's tools play: `paths` as FromPaths reads them (none: every level in play
  // order; a name of the data such as "first/03" stands for that level), each with its name in
  // the data and its saved level where it is a level of the data, and its file's hash. A file of
  // its own plays at saved level 0, or with a win streak where the streak rule first applies.
  static bool Resolve(TemplateLibrary& library, const std::filesystem::path& dataDir,
                      const std::vector<std::string>& paths, std::int32_t streak, std::vector<SimulatedLevel>& out,
                      DataErrors& errors);
};

}  // namespace curbside
