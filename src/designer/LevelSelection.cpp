#include "designer/LevelSelection.h"

#include <algorithm>
#include <filesystem>

#include "app/LevelPlacement.h"
#include "platform/data/JsonFile.h"
#include "platform/data/TemplateLibrary.h"

namespace curbside {


std::vector<SimulatedLevel> LevelSelection::InPlayOrder(const TemplateLibrary& library, const std::string& sceneName) {
  std::vector<SimulatedLevel> levels;
  std::int32_t savedLevel = 0;
  for (const char* list : {"FirstLevels", "LoopingLevels"})
    for (const std::string& name : LevelPlacement::LevelList(library, sceneName, list)) {
      if (!name.empty()) levels.push_back({name, savedLevel, std::nullopt, nullptr, {}, {}});
      ++savedLevel;
    }
  return levels;
}

std::vector<std::string> LevelSelection::LevelFilesOf(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) return {path};
  std::vector<std::string> files;
  for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory() && it->path().filename() == "templates") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && it->path().extension() == ".json" && it->path().filename() != "scene.json")
      files.push_back(it->path().generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool LevelSelection::FromPaths(const std::vector<std::string>& paths, const LevelPlacement& placement,
                               std::vector<SimulatedLevel>& out, DataErrors& errors) {
  bool ok = true;
  for (const std::string& path : paths) {
    const std::vector<std::string> files = LevelFilesOf(path);
    if (files.empty()) {
      errors.Add(path + ": no level files in this folder");
      ok = false;
    }
    for (const std::string& file : files) {
      auto content = ReadJsonFile(file, errors);
      auto level = std::make_shared<ObjectTemplate>();
      if (!content || !placement.Expand(*content, file, *level, errors)) {
        ok = false;
        continue;
      }
      out.push_back({file, 0, std::move(content), std::move(level), {}, {}});
    }
  }
  return ok;
}

}  // namespace curbside
