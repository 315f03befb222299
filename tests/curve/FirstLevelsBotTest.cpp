// Every level of levels/first/ can be won by the built-in bot, played as a player meets it: from
// a save that has just won each level before it without a failure (so with the level's own
// random seed, its own moves and objective), chosen by the level loader from FirstLevels.
#include <algorithm>
#include <fstream>

#include "scenarios/ScenarioHarness.h"

namespace curbside::testing {
namespace {

// 15 game minutes: the bot's own bound for a headless run.
constexpr long kBotFrames = 15L * 60L * 60L;

std::vector<std::string> FirstLevelFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ScenarioHarness::DataDir() / "first"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The LevelLoader's FirstLevels of the main scene, wherever the loader sits in scene.json.
bool FindFirstLevels(const nlohmann::json& node, std::vector<std::string>& out) {
  if (node.is_object()) {
    if (node.value("type", "") == "LevelLoader" && node.contains("FirstLevels")) {
      out = node["FirstLevels"].get<std::vector<std::string>>();
      return true;
    }
    for (const auto& [key, child] : node.items())
      if (FindFirstLevels(child, out)) return true;
  } else if (node.is_array()) {
    for (const auto& child : node)
      if (FindFirstLevels(child, out)) return true;
  }
  return false;
}

class FirstLevelWonByBot : public ScenarioTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FirstLevelWonByBot, FromTheSaveThatReachesIt) {
  const std::string level = "first/" + GetParam();
  std::ifstream sceneFile(ScenarioHarness::DataDir() / "scene.json");
  const auto scene = nlohmann::json::parse(sceneFile, nullptr, false);
  std::vector<std::string> firstLevels;
  ASSERT_TRUE(FindFirstLevels(scene, firstLevels)) << "scene.json: no LevelLoader with FirstLevels";
  const auto at = std::find(firstLevels.begin(), firstLevels.end(), level);
  ASSERT_NE(at, firstLevels.end()) << level << " is not in FirstLevels";
  const int index = static_cast<int>(at - firstLevels.begin());

  ScenarioHarness* game = StartLevel("", index);
  ASSERT_NE(game, nullptr);
  const std::string n = std::to_string(index);
  ASSERT_TRUE(game->Log().Contains("Load level from FirstLevels: " + n + ", level index: " + n));

  const std::optional<std::string> outcome = game->PlayBot(kBotFrames);
  const auto state = game->State();
  ASSERT_TRUE(outcome.has_value()) << level << ": the bot did not finish; " << state.dump();
  EXPECT_EQ(*outcome, "Completed") << level << ": " << state["level"].dump() << " dock " << state["dock"].dump();
  EXPECT_EQ(state["progression"]["CurrentLevel"], index + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstLevelWonByBot, ::testing::ValuesIn(FirstLevelFiles()),
                         [](const auto& info) { return "First" + info.param; });

}  // namespace
}  // namespace curbside::testing
