#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "board/LevelFileLoader.h"
#include "board/LevelHandler.h"
#include "framework/Progression.h"
#include "platform/data/TemplateLibrary.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

using testing::GameHarness;

constexpr double kLongestLevelSeconds = 600.0;
// A first-time player is not a perfect one: on the levels meant to be comfortable (the bands of
// levels/curve.bands below) the bot must win with this share of the moves left. Medium and hard
// levels are meant to be won with few moves to spare; the bot must still win them.
constexpr float kSpareMoves = 0.1f;
const char* const kComfortableBands[] = {"intro", "relief"};

// The difficulty band levels/curve.bands gives the level `name` ("first/03").
std::string BandOf(const std::string& name) {
  std::ifstream in(GameHarness::DataDir() / "curve.bands");
  const auto curve = nlohmann::json::parse(in, nullptr, false);
  if (!curve.contains("levels")) return "";
  return curve["levels"].value(name, "");
}

bool Comfortable(const std::string& band) {
  return std::find(std::begin(kComfortableBands), std::end(kComfortableBands), band) != std::end(kComfortableBands);
}

std::string FirstLevelName(int index) {
  const std::string number = std::to_string(index + 1);
  return "first/" + std::string(number.size() < 2 ? "0" : "") + number;
}

int FirstLevelCount() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GameHarness::DataDir() / "first"))
    if (entry.path().extension() == ".json") ++count;
  return count;
}

// Every first level as a new player meets it: saved level i (so the loader's seed), no failures
// yet, played by the built-in bot through the real taps until the level ends.
TEST(LevelFileBalanceTest, BotCompletesEveryFirstLevelAndTheComfortableOnesWithMovesToSpare) {
  GameHarness h;
  DataErrors errors;
  ASSERT_TRUE(h.E().Templates().LoadDirectory(GameHarness::DataDir(), errors)) << errors.Joined();
  ASSERT_TRUE(LevelFileLoader::LoadAll(h.E().Templates(), GameHarness::DataDir(), "Main", errors)) << errors.Joined();
  ASSERT_TRUE(h.E().Templates().Validate(errors)) << errors.Joined();
  for (int level = 0; level < FirstLevelCount(); ++level) {
    const std::string band = BandOf(FirstLevelName(level));
    SCOPED_TRACE(FirstLevelName(level) + " (" + band + ")");
    ASSERT_FALSE(band.empty()) << "levels/curve.bands gives no band";
    Progression progress;
    progress.CurrentLevel = level;
    Progression::Save(progress);
    ASSERT_TRUE(h.E().scenes().LoadNow("Main"));
    Bot bot(h.E());
    const double start = h.E().time().PreciseUnscaledTime();
    while (bot.BeforeFrame() && h.E().time().PreciseUnscaledTime() - start < kLongestLevelSeconds) h.Frames(1);
    auto* handler = h.E().scenes().FindObjectOfType<LevelHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(bot.Outcome().value_or("unfinished"), "Completed") << "after " << bot.Taps() << " taps";
    if (!Comfortable(band)) continue;
    const int moves = bot.Taps() + handler->Moves;
    EXPECT_GE(handler->Moves, static_cast<int>(kSpareMoves * static_cast<float>(moves)))
        << bot.Taps() << " of " << moves << " moves used";
  }
}

}  // namespace
}  // namespace curbside
