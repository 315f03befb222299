/*
 * Turns the paths and level names a tool is given into the list of levels to play. Resolve builds
 * the play order from the scene's two level lists, picks named levels out of it and hands the
 * other paths to FromPaths, which widens folders through LevelFilesOf and expands each file into a
 * template. Levels read from files are then matched against the play order to get their data name
 * and saved level, and content hashes come last. In the result named levels stand before those
 * read from files, whatever order the paths had.
 */
#include "designer/LevelSelection.h"

#include <algorithm>
#include <filesystem>

#include "app/ContentHash.h"
#include "app/GameSession.h"
#include "app/LevelPlacement.h"
#include "board/LevelFileLoader.h"
#include "board/LevelHandler.h"
#include "platform/data/JsonFile.h"
#include "platform/data/TemplateLibrary.h"

namespace curbside {


std::vector<SimulatedLevel> LevelSelection::InPlayOrder(const TemplateLibrary& library, const std::string& sceneName) {
  std::vector<SimulatedLevel> levels;
  std::int32_t savedLevel = 0;
  for (const char* list : {"FirstLevels", "LoopingLevels"})
    for (const std::string& name : LevelPlacement::LevelList(library, sceneName, list)) {
      if (!name.empty()) levels.push_back({name, savedLevel, std::nullopt, nullptr, {}, {}});
      // Counts empty names too, so that a saved level stays a position in the joined lists: with
      // FirstLevels {"a", ""} and LoopingLevels {"b"}, a gets 0 and b gets 2.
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
      // Keeps the iterator from descending into this folder; skipping the entry alone would still
      // visit the files in it.
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && it->path().extension() == ".json" && it->path().filename() != "scene.json")
      files.push_back(it->path().generic_string());
  }
  // Directory iteration has no defined order, so sorting is what makes runs over the same folder
  // comparable.
  std::sort(files.begin(), files.end());
  return files;
}

bool LevelSelection::Resolve(TemplateLibrary& library, const std::filesystem::path& dataDir,
                             const std::vector<std::string>& paths, std::int32_t streak,
                             std::vector<SimulatedLevel>& out, DataErrors& errors) {
  const std::vector<SimulatedLevel> ordered = InPlayOrder(library, GameSession::kMainScene);
  std::vector<std::string> files;
  std::error_code ec;
  for (const std::string& path : paths) {
    const auto named = std::find_if(ordered.begin(), ordered.end(), [&](const auto& l) { return l.name == path; });
    // A path that exists on disk wins over a level of the same name; one that is neither goes to
    // FromPaths, which reports it.
    if (!std::filesystem::exists(path, ec) && named != ordered.end()) {
      out.push_back(*named);
    } else {
      files.push_back(path);
    }
  }
  if (paths.empty()) out = ordered;
  const LevelPlacement placement(library, GameSession::kMainScene);
  std::vector<SimulatedLevel> fromFiles;
  // A failure does not stop here: the usable levels still reach `out`, and the caller learns of
  // the fault from the return value.
  const bool ok = FromPaths(files, placement, fromFiles, errors);
  for (SimulatedLevel& level : fromFiles) {
    for (const SimulatedLevel& listed : ordered) {
      const auto file = LevelFileLoader::FileOf(dataDir, listed.name);
      // Compares the files themselves rather than their spelling, so a relative path still matches
      // the data's own file. A file listed twice takes the later place, as the loop runs on.
      if (!file || !std::filesystem::equivalent(*file, level.name, ec)) continue;
      level.dataName = listed.name;
      level.savedLevel = listed.savedLevel;
    }
    // The win-streak rule starts late in the game: a streak asked for plays where it first applies.
    if (level.dataName.empty() && streak > 0) level.savedLevel = LevelHandler::kStreakFromLevel;
    out.push_back(std::move(level));
  }
  for (SimulatedLevel& level : out) {
    // With file content the name is a path and is hashed directly; otherwise it is a data name
    // that must first be turned into a file.
    if (level.fileContent) {
      level.contentHash = ContentHash::OfFile(level.name);
    } else if (auto file = LevelFileLoader::FileOf(dataDir, level.name)) {
      level.dataName = level.name;
      level.contentHash = ContentHash::OfFile(*file);
    }
  }
  return ok;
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
        // Goes on to the next file so that one run reports the faults of them all.
        continue;
      }
      out.push_back({file, 0, std::move(content), std::move(level), {}, {}});
    }
  }
  return ok;
}

}  // namespace curbside
