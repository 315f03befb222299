#include <gtest/gtest.h>

#include "designer/CurveBands.h"
#include "designer/DesignerTestSupport.h"

namespace curbside {
namespace {

LevelStats BandTestStats(double winRate, std::int32_t movesLeftP50) {
  LevelStats s;
  s.plays = 100;
  s.wins = static_cast<std::int64_t>(winRate * 100);
  s.winRate = winRate;
  s.movesLeftP50 = movesLeftP50;
  return s;
}

// A band named directly judges as the band of a level of the data does: the level editor's
// draft, which has no name in the data, is judged by the band its designer picks.
TEST(CurveBandsTest, ABandNamedDirectlyJudgesAsALevelsBand) {
  const CurveBands bands = CurveBands::Load(testing::GameDataDir());
  const LevelStats novice = BandTestStats(0.30, 2);
  const LevelStats greedy = BandTestStats(0.45, 3);
  const std::map<std::string, const LevelStats*> byBot{{"novice", &novice}, {"greedy", &greedy}};
  EXPECT_EQ(bands.MissesOfBand("hard", byBot), bands.Misses("first/08", byBot));  // a hard level
  EXPECT_EQ(bands.MissesOfBand("medium", byBot), bands.Misses("first/11", byBot));
  EXPECT_NE(bands.MissesOfBand("medium", byBot), bands.MissesOfBand("hard", byBot));
  const std::vector<std::string> medium = bands.MissesOfBand("medium", byBot);
  EXPECT_NE(std::find(medium.begin(), medium.end(), "novice too low"), medium.end());
  // A name no band has judges no band.
  EXPECT_EQ(bands.MissesOfBand("no such band", byBot), bands.Misses("", byBot));
}

}  // namespace
}  // namespace curbside
