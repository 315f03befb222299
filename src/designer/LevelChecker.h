#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "designer/CheckFinding.h"

namespace curbside {

class LevelFile;
class LevelPlacement;

// What `check` finds in level files, read by the game's own loader so that check and the game
// always agree: every error the loader reports, and warnings for levels that load but cannot be
// played as meant (a tutorial step whose colour no scripted bus brings, a level file the scene's
// level lists leave out).
class LevelChecker {
 public:
  // dataDir: the data whose main scene gives loose level files their passenger template.
  explicit LevelChecker(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

  // A level file, or a folder: with scene.json the whole data as the game loads it, else every
  // level file below it.
  std::vector<CheckFinding> Check(const std::string& path) const;

  // The findings of one level file, with the data already loaded into `placement`'s library:
  // what Check finds for that file alone, without loading the data again.
  static std::vector<CheckFinding> CheckFile(const LevelPlacement& placement, const std::string& file);

  // The warnings of a level that loaded.
  static std::vector<CheckFinding> Warnings(const LevelFile& level);

 private:
  std::vector<CheckFinding> CheckData(const std::string& dir) const;
  std::vector<CheckFinding> CheckFiles(const std::vector<std::string>& files) const;
  // Level files under `dir` that the main scene's level lists do not name.
  static std::vector<CheckFinding> Unlisted(const std::string& dir, const std::vector<std::string>& listed);

  std::filesystem::path dataDir_;
};

}  // namespace curbside
