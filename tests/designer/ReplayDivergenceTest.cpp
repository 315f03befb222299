#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "designer/DesignerTestSupport.h"

namespace curbside {
namespace {

using testing::GameDataDir;
using testing::Quoted;
using testing::RunGame;
using testing::ScratchDir;

// A level tuned after a play was recorded: the replay says what went another way and that the
// level's file changed; given the tuned file, the recorded taps play on it and say how it ends.
TEST(ReplayDivergenceTest, NamesWhatDiffersAndPlaysTheTapsOnATunedLevel) {
  ScratchDir dir;
  const auto data = dir / "data";
  std::filesystem::copy(GameDataDir(), data, std::filesystem::copy_options::recursive);
  const std::string replay = (dir / "play.replay.json").string();
  const std::string common = "--headless --data " + Quoted(data.string());
  ASSERT_EQ(RunGame(dir, common + " --save-dir " + Quoted((dir / "save").string()) + " --bot --record " + Quoted(replay)).status, 0);
  ASSERT_EQ(RunGame(dir, common + " --replay " + Quoted(replay)).status, 0);

  const auto level = data / "first" / "01.json";
  auto json = nlohmann::json::parse(ScratchDir::Read(level));
  json["handler"]["Moves"] = json["handler"]["Moves"].get<int>() + 3;
  ScratchDir::Write(level, json.dump(1));
  auto run = RunGame(dir, common + " --replay " + Quoted(replay));
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("differs: moves "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("the level's file has changed since the recording"), std::string::npos) << run.err;

  run = RunGame(dir, common + " --replay " + Quoted(replay) + " --level-file " + Quoted(level.string()));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Replay on " + level.string() + ": Completed after"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(recorded: Completed with"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace curbside
