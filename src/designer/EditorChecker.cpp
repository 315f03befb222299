/*
 * Turns the text of a level draft into a JSON array of findings, one object for each problem. Load
 * must succeed before Check, which dereferences the placement that Load builds. Check then
 * overwrites one scratch file per draft, so two calls must not overlap.
 */
#include "designer/EditorChecker.h"

#include <fstream>

#include "app/ComponentCatalog.h"
#include "app/GameSession.h"
#include "designer/LevelChecker.h"

namespace curbside {

namespace {

nlohmann::json FindingJson(const CheckFinding& finding) {
  return {{"row", finding.row},
          {"column", finding.column},
          {"severity", finding.warning ? "warning" : "error"},
          {"text", finding.text},
          {"line", finding.Line()}};
}

}  // namespace

EditorChecker::EditorChecker() { RegisterAllComponents(engine_.Registry()); }

bool EditorChecker::Load(const std::filesystem::path& dataDir, std::filesystem::path scratchFile, DataErrors& errors) {
  scratchFile_ = std::move(scratchFile);
  std::error_code ec;
  // A failure here is not reported; it shows up in Check as a draft that cannot be written.
  std::filesystem::create_directories(scratchFile_.parent_path(), ec);
  if (!GameSession::LoadGameData(engine_.Templates(), dataDir, {}, errors)) return false;
  placement_.emplace(engine_.Templates(), GameSession::kMainScene);
  return true;
}

nlohmann::json EditorChecker::Check(const std::string& levelText) const {
  nlohmann::json findings = nlohmann::json::array();
  {
    // The inner block closes the stream before CheckFile opens the same path.
    std::ofstream out(scratchFile_, std::ios::binary | std::ios::trunc);
    out << levelText;
    if (!out.flush()) {
      findings.push_back(FindingJson({scratchFile_.string(), 0, 0, false, "cannot write the draft to check it"}));
      return findings;
    }
  }
  for (const CheckFinding& finding : LevelChecker::CheckFile(*placement_, scratchFile_.string()))
    findings.push_back(FindingJson(finding));
  return findings;
}

}  // namespace curbside
