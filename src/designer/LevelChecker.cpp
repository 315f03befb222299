/*
 * Collects findings about level files from two sources: errors, which are the loader's messages,
 * and warnings, for levels that load but would play oddly. Check sorts a path into a data folder,
 * a folder of levels or a single file. Data folders are loaded whole and also searched for levels
 * that are never played, while other files are expanded one by one against the data in dataDir_.
 * Every route ends in Warnings for the levels that could be read, and a row and column of 0 mark a
 * finding without a place in the board.
 */
#include "designer/LevelChecker.h"

#include <algorithm>
#include <functional>
#include <fmt/format.h>
#include <set>

#include "app/ComponentCatalog.h"
#include "app/GameSession.h"
#include "app/LevelPlacement.h"
#include "board/LevelFile.h"
#include "board/LevelFileLoader.h"
#include "board/LevelHandler.h"
#include "designer/LevelSelection.h"
#include "platform/data/EnumNames.h"
#include "platform/data/JsonFile.h"
#include "platform/engine/Engine.h"

namespace curbside {

namespace {

void AddMessages(const DataErrors& errors, const std::string& fallbackFile, std::vector<CheckFinding>& out) {
  for (const std::string& message : errors.Messages())
    out.push_back(CheckFinding::FromLoaderMessage(message, fallbackFile));
}

void AddWarningsOf(const std::string& file, const nlohmann::json& content, std::vector<CheckFinding>& out) {
  LevelFile level;
  DataErrors ignored;  // the loader has reported them already
  if (!LevelFile::Parse(content, file, level, ignored)) return;
  for (CheckFinding& warning : LevelChecker::Warnings(level)) out.push_back(std::move(warning));
}

// A file that cannot be read or parsed adds nothing here, so its errors must be reported by the
// caller.
void AddWarningsOf(const std::string& file, std::vector<CheckFinding>& out) {
  DataErrors ignored;
  if (const auto content = ReadJsonFile(file, ignored)) AddWarningsOf(file, *content, out);
}

using Warn = std::function<void(int row, int column, std::string text)>;

// With the defaults of LevelHandler as fallback, a missing key is judged by its default value. get
// throws on a value that is not a number, so the level must have passed its parse first.
std::int32_t HandlerInt(const LevelFile& level, const char* key, std::int32_t fallback) {
  const nlohmann::json& handler = level.Handler();
  return handler.contains(key) ? handler[key].get<std::int32_t>() : fallback;
}

// Meant for ranges already found odd. [3, 3] is empty and gives runs of 3, and [-2, -5] gives runs
// of 1; [0, 4] is not empty, but its draw of 0 makes a run of 1.
std::string RunLengths(std::int32_t first, std::int32_t second) {
  if (second <= first) return fmt::format("an empty range, so every run is {} long", std::max(first, 1));
  return "a draw below 1 makes a run of 1";
}

// Tuning the level plays with, but not as a designer would mean it.
void WarnOfHandlerValues(const LevelFile& level, const Warn& warn) {
  const LevelHandler defaults;
  const std::int32_t moves = HandlerInt(level, "Moves", defaults.Moves);
  if (moves <= 0)
    warn(0, 0, fmt::format("handler, field 'Moves': {}; taps are refused at 0 moves, so the level cannot be played "
                           "until failures have raised it (5 moves each)", moves));
  const std::int32_t objective = HandlerInt(level, "ObjectiveAmount", defaults.ObjectiveAmount);
  if (objective <= 0)
    warn(0, 0, fmt::format("handler, field 'ObjectiveAmount': {}; the first bus to leave completes the level", objective));
  const nlohmann::json& handler = level.Handler();
  const std::int32_t first = handler.contains("Groups") ? handler["Groups"][0].get<std::int32_t>() : defaults.Groups.x;
  const std::int32_t second = handler.contains("Groups") ? handler["Groups"][1].get<std::int32_t>() : defaults.Groups.y;
  // The upper end is exclusive, so [1, 4] draws 1 to 3 and passes, while [2, 2] can draw nothing.
  if (first < 1 || second <= first)
    warn(0, 0, fmt::format("handler, field 'Groups': [{}, {}]; runs are drawn in [first, second), {}", first, second,
                           RunLengths(first, second)));
  const std::int32_t refillRun = HandlerInt(level, "newGroupCount", defaults.newGroupCount);
  if (refillRun < 0)
    warn(0, 0, fmt::format("handler, field 'newGroupCount': {}; below 0 the first colour drawn for a refill is never "
                           "drawn again: every later refill takes it", refillRun));
  const nlohmann::json prepared = handler.value("PreStacksList", nlohmann::json::array());
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    // A record without a Count reads as 0 and is warned of as well.
    const std::int32_t count = prepared[i].value("Count", 0);
    if (count <= 0)
      warn(0, 0, fmt::format("handler, field 'PreStacksList[{}].Count': {}; a count of 0 or less is never used up, so "
                             "this colour fills every later refill and the records after it are never reached", i, count));
  }
}

// Rows the level plays with, but not as a designer would mean them.
void WarnOfBoard(const LevelFile& level, const Warn& warn) {
  bool frontRow = false;
  for (int x = 0; x < level.Width(); ++x) {
    bool boardBehind = false;  // a board cell further back in this column
    // Goes from the back of the board to the front. Row 1 of the file is the highest y: with 8
    // rows, y 7 is reported as row 1 and y 0 as row 8. Columns are likewise reported from 1.
    for (int y = level.Height() - 1; y >= 0; --y) {
      const LevelCell& cell = level.At(x, y);
      if (cell.front && cell.IsStack()) frontRow = true;
      if (cell.offScreen && boardBehind)
        warn(level.Height() - y, x + 1, "supply stack '~' in front of the board; it is never shown, and its colour is "
                                        "queued for its column all the same");
      // Set after the test above, so a cell counts only for those in front of it. Holes are not
      // board, so supply stacks in front of nothing but holes get no warning.
      if (!cell.offScreen && cell.kind != LevelCell::Kind::Hole) boardBehind = true;
    }
  }
  if (!frontRow) warn(0, 0, "key 'rows': no front-row stack ('F' or 'FO'); nothing can ever be tapped");
  if (level.Width() > LevelFile::kShownColumns || level.Height() > LevelFile::kShownRows)
    warn(0, 0, fmt::format("key 'rows': a board of {} x {} cells; a phone shows at most {} x {}, the rest is off the "
                           "screen", level.Width(), level.Height(), LevelFile::kShownColumns, LevelFile::kShownRows));
}

}  // namespace

// The error code overloads do not throw, so a path that does not exist counts as a file, and
// CheckFile reports what is wrong with it. An empty folder is an error, lest a mistyped path look
// like a clean result.
std::vector<CheckFinding> LevelChecker::Check(const std::string& path) const {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    if (std::filesystem::exists(std::filesystem::path(path) / "scene.json", ec)) return CheckData(path);
    const std::vector<std::string> files = LevelSelection::LevelFilesOf(path);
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
  // The level to play is looked up only if the data loaded, since the lookup uses the templates.
  // Messages of both steps end up in the same errors.
  const bool loaded = GameSession::LoadGameData(engine.Templates(), dir, {}, errors) &&
                      GameSession::CheckLevelToPlay(engine.Templates(), dir, errors);
  AddMessages(errors, (std::filesystem::path(dir) / "scene.json").string(), findings);
  // Levels the loader could read are also checked for play; the others have their errors.
  std::set<std::string> broken;
  // Gathered before any warning is added, so only files with errors are left out. The match is by
  // exact string: a finding's file must be spelled as LevelFilesOf spells it.
  for (const CheckFinding& f : findings) broken.insert(f.file);
  for (const std::string& file : LevelSelection::LevelFilesOf(dir))
    if (!broken.count(file)) AddWarningsOf(file, findings);
  // The play order comes from the loaded templates; after a failed load it could not tell which
  // levels are really unlisted.
  if (loaded) {
    std::vector<std::string> listed;
    for (const SimulatedLevel& level : LevelSelection::InPlayOrder(engine.Templates(), GameSession::kMainScene))
      listed.push_back(level.name);
    for (CheckFinding& f : Unlisted(dir, listed)) findings.push_back(std::move(f));
  }
  return findings;
}

// One engine and one placement serve all the files, so the data is loaded once. If it does not
// load, only its own errors are returned and no level file is looked at.
std::vector<CheckFinding> LevelChecker::CheckFiles(const std::vector<std::string>& files) const {
  std::vector<CheckFinding> findings;
  Engine engine;
  RegisterAllComponents(engine.Registry());
  DataErrors dataErrors;
  // The data gives the files their passengers; it must load for the files to be expanded.
  if (!GameSession::LoadGameData(engine.Templates(), dataDir_, {}, dataErrors)) {
    AddMessages(dataErrors, (dataDir_ / "scene.json").string(), findings);
    return findings;
  }
  const LevelPlacement placement(engine.Templates(), GameSession::kMainScene);
  for (const std::string& file : files)
    for (CheckFinding& finding : CheckFile(placement, file)) findings.push_back(std::move(finding));
  return findings;
}

// A file gets either its loading errors or its warnings, not both. The warnings are made from the
// JSON content that FromPaths kept.
std::vector<CheckFinding> LevelChecker::CheckFile(const LevelPlacement& placement, const std::string& file) {
  std::vector<CheckFinding> findings;
  DataErrors errors;
  std::vector<SimulatedLevel> level;
  // The file is read once: a pipe cannot be read again.
  if (LevelSelection::FromPaths({file}, placement, level, errors)) {
    AddWarningsOf(file, *level.front().fileContent, findings);
  } else {
    AddMessages(errors, file, findings);
  }
  return findings;
}

std::vector<CheckFinding> LevelChecker::Warnings(const LevelFile& level) {
  std::vector<CheckFinding> warnings;
  const auto warn = [&](int row, int column, std::string text) {
    warnings.push_back({level.File(), row, column, true, std::move(text)});
  };
  WarnOfHandlerValues(level, warn);
  WarnOfBoard(level, warn);
  const nlohmann::json busList = level.Handler().value("BusList", nlohmann::json::array());
  const auto& steps = level.TutorialSteps();
  // Step i belongs to the bus at BusList[i]. The messages count steps and buses from 1 but show
  // the list's index from 0: step 2 is compared with BusList[1], and a list of one bus gives 'no
  // bus 2'.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!steps[i].colorRequired) continue;
    const std::string colour(EnumName(steps[i].color));
    // The size is tested first because indexing a const JSON array past its end is undefined.
    if (i >= busList.size()) {
      warn(0, 0, fmt::format("tutorial step {} requires {}, but BusList scripts no bus {} for it", i + 1, colour, i + 1));
    } else if (busList[i] != colour) {
      // get would throw on an entry that is not a string, so such an entry is shown as raw JSON.
      warn(0, 0, fmt::format("tutorial step {} requires {}, but its bus (BusList[{}]) is {}", i + 1, colour, i,
                             busList[i].is_string() ? busList[i].get<std::string>() : busList[i].dump()));
    }
  }
  return warnings;
}

// The listed names must have the form that TemplateName gives for this folder, or played levels
// would be reported as never played.
std::vector<CheckFinding> LevelChecker::Unlisted(const std::string& dir, const std::vector<std::string>& listed) {
  std::vector<CheckFinding> findings;
  for (const std::string& file : LevelSelection::LevelFilesOf(dir)) {
    const std::string name = LevelFileLoader::TemplateName(dir, file);
    if (std::find(listed.begin(), listed.end(), name) == listed.end())
      findings.push_back({file, 0, 0, true,
                          "level '" + name + "' is in neither FirstLevels nor LoopingLevels of scene.json; it is never played"});
  }
  return findings;
}

}  // namespace curbside
