/*
 * Runs level files or a whole data folder through the game's loaders and returns the faults as
 * findings. Check chooses the way: a folder with scene.json goes to CheckData, any other folder or
 * a single file to CheckFiles. Both fill a fresh Engine, turn loader messages into findings, and
 * read the files that loaded a second time to look for warnings. CheckData also compares the files
 * with the play order.
 */
#include "designer/LevelChecker.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

#include "app/ComponentCatalog.h"
#include "app/GameSession.h"
#include "app/LevelPlacement.h"
#include "board/LevelFile.h"
#include "board/LevelFileLoader.h"
#include "designer/LevelSelection.h"
#include "platform/data/EnumNames.h"
#include "platform/engine/Engine.h"

namespace curbside {

namespace {

void AddMessages(const DataErrors& errors, const std::string& fallbackFile, std::vector<CheckFinding>& out) {
  for (const std::string& message : errors.Messages())
    out.push_back(CheckFinding::FromLoaderMessage(message, fallbackFile));
}

void AddWarningsOf(const std::string& file, std::vector<CheckFinding>& out) {
  LevelFile level;
  DataErrors ignored;  // the loader has reported them already
  if (!LevelFile::Read(file, level, ignored)) return;
  for (CheckFinding& warning : LevelChecker::Warnings(level)) out.push_back(std::move(warning));
}

}  // namespace

std::vector<CheckFinding> LevelChecker::Check(const std::string& path) const {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    if (std::filesystem::exists(std::filesystem::path(path) / "scene.json", ec)) return CheckData(path);
    const std::vector<std::string> files = LevelSelection::LevelFilesOf(path);
    // An empty folder is an error, not a silent pass, so a mistyped path does not look like a good
    // result.
    if (files.empty()) return {{path, 0, 0, false, "no level files in this folder"}};
    return CheckFiles(files);
  }
  return CheckFiles({path});
}

std::vector<CheckFinding> LevelChecker::CheckData(const std::string& dir) const {
  std::vector<CheckFinding> findings;
  Engine engine;
  RegisterAllComponents(engine.Registry());
  DataErrors errors;
  const bool loaded = GameSession::LoadGameData(engine.Templates(), dir, {}, errors);
  // Messages that name no existing file are put down to scene.json.
  AddMessages(errors, (std::filesystem::path(dir) / "scene.json").string(), findings);
  // Levels the loader could read are also checked for play; the others have their errors.
  std::set<std::string> broken;
  // Must run before warnings are added, so that the set holds only files with load errors. Paths
  // are compared as strings, so a file is recognised only if the loader spells it as LevelFilesOf
  // does.
  for (const CheckFinding& f : findings) broken.insert(f.file);
  for (const std::string& file : LevelSelection::LevelFilesOf(dir))
    if (!broken.count(file)) AddWarningsOf(file, findings);
  // The play order is read from the loaded templates, so a failed load leaves nothing reliable to
  // compare with. The warnings above are collected in either case.
  if (loaded) {
    std::vector<std::string> listed;
    for (const SimulatedLevel& level : LevelSelection::InPlayOrder(engine.Templates(), GameSession::kMainScene))
      listed.push_back(level.name);
    for (CheckFinding& f : Unlisted(dir, listed)) findings.push_back(std::move(f));
  }
  return findings;
}

std::vector<CheckFinding> LevelChecker::CheckFiles(const std::vector<std::string>& files) const {
  std::vector<CheckFinding> findings;
  Engine engine;
  RegisterAllComponents(engine.Registry());
  DataErrors dataErrors;
  // The data gives the files their passengers; it must load for the files to be expanded.
  if (!GameSession::LoadGameData(engine.Templates(), dataDir_, {}, dataErrors)) {
    // Here the findings concern the data folder alone; none of the requested files has been looked
    // at yet.
    AddMessages(dataErrors, (dataDir_ / "scene.json").string(), findings);
    return findings;
  }
  const LevelPlacement placement(engine.Templates(), GameSession::kMainScene);
  for (const std::string& file : files) {
    // Fresh for each file, so the messages of one are not reported again under the next.
    DataErrors errors;
    std::vector<SimulatedLevel> level;
    if (LevelSelection::FromPaths({file}, placement, level, errors)) {
      AddWarningsOf(file, findings);
    } else {
      AddMessages(errors, file, findings);
    }
  }
  return findings;
}

std::vector<CheckFinding> LevelChecker::Warnings(const LevelFile& level) {
  std::vector<CheckFinding> warnings;
  const auto warn = [&](int row, int column, std::string text) {
    warnings.push_back({level.File(), row, column, true, std::move(text)});
  };
  // A missing BusList reads as an empty array, so each step that requires a colour then gets a
  // warning. Handler() has to be a JSON object, because value() throws on other types.
  const nlohmann::json busList = level.Handler().value("BusList", nlohmann::json::array());
  const auto& steps = level.TutorialSteps();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!steps[i].colorRequired) continue;
    const std::string colour(EnumName(steps[i].color));
    // Step i is paired with bus i. This test comes first because indexing a const JSON array past
    // its end is undefined. Messages count steps from 1 but give the BusList index from 0: the
    // second step is checked against BusList[1].
    if (i >= busList.size()) {
      warn(0, 0, fmt::format("tutorial step {} requires {}, but BusList scripts no bus {} for it", i + 1, colour, i + 1));
    } else if (busList[i] != colour) {
      // An entry that is not a string, such as 3 or null, never equals a colour name; dump()
      // prints it where get would throw.
      warn(0, 0, fmt::format("tutorial step {} requires {}, but its bus (BusList[{}]) is {}", i + 1, colour, i,
                             busList[i].is_string() ? busList[i].get<std::string>() : busList[i].dump()));
    }
  }
  return warnings;
}

std::vector<CheckFinding> LevelChecker::Unlisted(const std::string& dir, const std::vector<std::string>& listed) {
  std::vector<CheckFinding> findings;
  for (const std::string& file : LevelSelection::LevelFilesOf(dir)) {
    // `listed` holds template names, not paths, so the file is first turned into the name the
    // loader gives it.
    const std::string name = LevelFileLoader::TemplateName(dir, file);
    if (std::find(listed.begin(), listed.end(), name) == listed.end())
      findings.push_back({file, 0, 0, true,
                          "level '" + name + "' is in neither FirstLevels nor LoopingLevels of scene.json; it is never played"});
  }
  return findings;
}

}  // namespace curbside
