#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/LevelPlacement.h"
#include "platform/data/DataErrors.h"
#include "platform/engine/Engine.h"

namespace curbside {

// `curbside check FILE` for the level editor in the browser, which checks every draft of a
// level as it is painted: the game's data is loaded once, and each draft is written to a scratch
// file that LevelChecker::CheckFile reads exactly as check reads a file from the command line.
class EditorChecker {
 public:
  EditorChecker();
  EditorChecker(const EditorChecker&) = delete;
  EditorChecker& operator=(const EditorChecker&) = delete;

  // Loads the game's data from `dataDir` (as check does for loose files); drafts are written to
  // `scratchFile`. False, with the errors, when the data does not load.
  bool Load(const std::filesystem::path& dataDir, std::filesystem::path scratchFile, DataErrors& errors);

  // The findings for a level file's text, as a JSON array of {"row", "column" (from 1 as the
  // file reads; 0: none), "severity" ("error" or "warning"), "text", "line" (check's own line,
  // with the scratch file's path)}. [Limit: Load succeeded]
  nlohmann::json Check(const std::string& levelText) const;

 private:
  Engine engine_;
  std::optional<LevelPlacement> placement_;
  std::filesystem::path scratchFile_;
};

}  // namespace curbside
