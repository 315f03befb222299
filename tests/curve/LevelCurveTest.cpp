// Every shipped level plays within its difficulty band of levels/curve.bands, measured by
// `curbside simulate` on the rules model over a fixed set of seeds (so the numbers never change
// between runs). A level passes when the 95 % interval of its measured win rate meets the band;
// with 400 plays on the model (a few seconds for all levels) the interval is about 10 points
// wide, so a level a band's width easier or harder than its band falls out of it.
// scripts/level-table measures the same over 1000 plays.
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "designer/DesignerTestSupport.h"

namespace curbside {
namespace {

using testing::GameDataDir;
using testing::Quoted;
using testing::RunGame;
using testing::ScratchDir;

constexpr int kPlays = 400;

nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// Every level name of the LevelLoader's lists in scene.json, in play order.
std::vector<std::string> PlayOrder() {
  std::vector<std::string> order;
  const auto scene = ReadJson(std::filesystem::path(GameDataDir()) / "scene.json");
  for (const auto& object : scene["objects"])
    for (const auto& component : object.value("components", nlohmann::json::array()))
      if (component.value("type", "") == "LevelLoader")
        for (const char* list : {"FirstLevels", "LoopingLevels"})
          for (const auto& name : component[list]) order.push_back(name.get<std::string>());
  return order;
}

struct Measured {
  double low = 0;
  double high = 0;
  double rate = 0;
};

// Runs simulate with `bot` over `levels` (none: every level of the data) and returns the win
// rates by level name as simulate names them.
std::map<std::string, Measured> Simulate(const ScratchDir& dir, const std::string& bot, const std::string& levels) {
  const auto out = dir / (bot + ".json");
  const auto run = RunGame(dir, "simulate --data " + Quoted(GameDataDir()) + " " + levels + " --engine rules --plays " +
                                    std::to_string(kPlays) + " --seed 1 --jobs 2 --bot " + bot + " --json " +
                                    Quoted(out.string()));
  EXPECT_EQ(run.status, 0) << run.err;
  std::map<std::string, Measured> rates;
  const auto json = ReadJson(out);
  if (!json.contains("levels")) return rates;
  for (const auto& level : json["levels"])
    rates[level["level"].get<std::string>()] = {level["win_rate_low"].get<double>(),
                                                 level["win_rate_high"].get<double>(),
                                                 level["win_rate"].get<double>()};
  return rates;
}

TEST(LevelCurveTest, EveryLevelOfThePlayOrderHasABandThatExists) {
  const auto curve = ReadJson(std::filesystem::path(GameDataDir()) / "curve.bands");
  ASSERT_TRUE(curve.contains("levels") && curve.contains("bands")) << "levels/curve.bands: levels and bands";
  const auto order = PlayOrder();
  ASSERT_FALSE(order.empty());
  std::set<std::string> listed(order.begin(), order.end());
  for (const auto& name : order) {
    ASSERT_TRUE(curve["levels"].contains(name)) << name << " has no band in levels/curve.bands";
    EXPECT_TRUE(curve["bands"].contains(curve["levels"][name].get<std::string>())) << name;
  }
  for (const auto& [name, band] : curve["levels"].items())
    EXPECT_TRUE(listed.count(name)) << "levels/curve.bands names " << name << ", which is not played";
}

TEST(LevelCurveTest, EveryLevelPlaysWithinItsBand) {
  const auto curve = ReadJson(std::filesystem::path(GameDataDir()) / "curve.bands");
  ASSERT_TRUE(curve.contains("levels"));
  ScratchDir dir;
  const auto novice = Simulate(dir, "novice", "");

  // The greedy bot only for the levels whose band asks for it, given as files.
  std::string greedyLevels;
  std::map<std::string, std::string> fileOf;
  for (const auto& [name, band] : curve["levels"].items()) {
    if (!curve["bands"][band.get<std::string>()].contains("greedy_min")) continue;
    fileOf[name] = (std::filesystem::path(GameDataDir()) / (name + ".json")).string();
    greedyLevels += " " + Quoted(fileOf[name]);
  }
  const auto greedy = greedyLevels.empty() ? std::map<std::string, Measured>{} : Simulate(dir, "greedy", greedyLevels);

  for (const auto& name : PlayOrder()) {
    const std::string bandName = curve["levels"].value(name, "");
    const auto& band = curve["bands"][bandName];
    const double low = band["novice"][0].get<double>(), high = band["novice"][1].get<double>();
    const auto found = novice.find(name);
    ASSERT_NE(found, novice.end()) << name << ": not measured";
    const Measured& m = found->second;
    EXPECT_TRUE(m.high >= low && m.low <= high)
        << name << " (" << bandName << "): the novice won " << m.rate * 100 << " % of " << kPlays << " plays ("
        << m.low * 100 << " - " << m.high * 100 << " %), the band is " << low * 100 << " - " << high * 100 << " %";
    if (!band.contains("greedy_min")) continue;
    const auto g = greedy.find(fileOf[name]);
    ASSERT_NE(g, greedy.end()) << name << ": the greedy bot did not play it";
    EXPECT_GE(g->second.high, band["greedy_min"].get<double>())
        << name << ": the greedy bot won only " << g->second.rate * 100 << " % of " << kPlays << " plays";
  }
}

// The test has the power to see a change: the first hard level with four more moves (what one
// designer's tweak might give it) is measured well above its band.
TEST(LevelCurveTest, AHardLevelMadeEasierFallsOutOfItsBand) {
  ScratchDir dir;
  auto level = ReadJson(std::filesystem::path(GameDataDir()) / "first" / "08.json");
  level["handler"]["Moves"] = level["handler"]["Moves"].get<int>() + 4;
  const auto file = dir / "easier.json";
  ScratchDir::Write(file, level.dump());
  const auto rates = Simulate(dir, "novice", Quoted(file.string()));
  ASSERT_EQ(rates.size(), 1u);
  const auto curve = ReadJson(std::filesystem::path(GameDataDir()) / "curve.bands");
  const double high = curve["bands"][curve["levels"]["first/08"].get<std::string>()]["novice"][1].get<double>();
  EXPECT_GT(rates.begin()->second.low, high) << "the novice won " << rates.begin()->second.rate * 100 << " %";
}

}  // namespace
}  // namespace curbside
