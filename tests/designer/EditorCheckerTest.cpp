#include <gtest/gtest.h>

#include "designer/DesignerTestSupport.h"
#include "designer/EditorChecker.h"
#include "designer/LevelChecker.h"

namespace curbside {
namespace {

using testing::GameDataDir;
using testing::ScratchDir;

std::vector<std::string> CheckLines(const LevelChecker& checker, const std::string& file) {
  std::vector<std::string> lines;
  for (const CheckFinding& finding : checker.Check(file)) lines.push_back(finding.Line());
  return lines;
}

std::vector<std::string> EditorLines(const nlohmann::json& findings) {
  std::vector<std::string> lines;
  for (const auto& finding : findings) lines.push_back(finding.at("line").get<std::string>());
  return lines;
}

// One checker checks draft after draft, as the editor does while a board is painted: each
// draft gets exactly the lines `check` prints for a file of that content, and nothing of the
// drafts before it.
TEST(EditorCheckerTest, EachDraftGetsWhatCheckFindsInTheSameFile) {
  ScratchDir dir;
  const std::filesystem::path draft = dir / "draft" / "level.json";
  EditorChecker editor;
  DataErrors errors;
  ASSERT_TRUE(editor.Load(GameDataDir(), draft, errors)) << errors.Messages().front();
  const LevelChecker checker{std::filesystem::path(GameDataDir())};
  const std::vector<std::string> drafts = {
      R"({"name": "L", "handler": {"ItemTypes": 3}, "rows": ["S Q S5", "F F F7"]})",
      R"({"name": "L", "rows": ["S S", "F F"]})",
      R"({"name": "L", "rows": ["S S S", "F F"], "tutorial": {"steps": [{"Hint": "x"}]}})",
      "{\"name\": \"L\",\n  \"rows\": [,]}",
      R"({"name": "L", "rows": ["S S", "F F"], "tutorial": {"steps": [{"hint": "Tap", "ColorRequired": true, "Color": "Color2_Blue"}]}})",
  };
  for (const std::string& text : drafts) {
    const nlohmann::json findings = editor.Check(text);
    ScratchDir::Write(draft, text);
    EXPECT_EQ(EditorLines(findings), CheckLines(checker, draft.string())) << text;
  }
}

// The editor places findings by the row and column of the file, and says which are warnings.
TEST(EditorCheckerTest, FindingsCarryTheirCellAndSeverity) {
  ScratchDir dir;
  EditorChecker editor;
  DataErrors errors;
  ASSERT_TRUE(editor.Load(GameDataDir(), dir / "level.json", errors));
  const nlohmann::json findings = editor.Check(R"({"name": "L", "rows": ["S S", "F X"]})");
  ASSERT_EQ(findings.size(), 1u) << findings.dump();
  EXPECT_EQ(findings[0]["row"], 2);
  EXPECT_EQ(findings[0]["column"], 2);
  EXPECT_EQ(findings[0]["severity"], "error");
  EXPECT_EQ(findings[0]["text"], "unknown token 'X'");
  const nlohmann::json warned = editor.Check(
      R"({"name": "L", "rows": ["S S", "F F"], "tutorial": {"steps": [{"hint": "Tap", "ColorRequired": true, "Color": "Color2_Blue"}]}})");
  ASSERT_EQ(warned.size(), 1u) << warned.dump();
  EXPECT_EQ(warned[0]["severity"], "warning");
  EXPECT_EQ(warned[0]["row"], 0);
}

}  // namespace
}  // namespace curbside
