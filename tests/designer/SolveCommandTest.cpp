#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "designer/DesignerTestSupport.h"

namespace curbside {
namespace {

using testing::DesignerLevel;
using testing::GameDataDir;
using testing::Quoted;
using testing::RunGame;
using testing::ScratchDir;

// The solver's script, played by the real game with the same seed, wins with the moves left the
// solver found. (Levels on which the model and the scene agree tap for tap.)
TEST(SolveCommandTest, ItsScriptWinsInTheGameWithTheSameMovesLeft) {
  for (const char* name : {"first/02", "first/03", "first/14", "first/19"}) {
    ScratchDir dir;
    const std::string script = (dir / "win.script").string();
    const std::string json = (dir / "solve.json").string();
    const auto solve = RunGame(dir, std::string("solve ") + name + " --time 5 --script " + Quoted(script) +
                                        " --json " + Quoted(json));
    ASSERT_EQ(solve.status, 0) << solve.err;
    const auto result = nlohmann::json::parse(ScratchDir::Read(json)).at(0);
    ASSERT_EQ(result["verdict"], "won") << result.dump();
    const std::string levelFile = (std::filesystem::path(GameDataDir()) / (std::string(name) + ".json")).string();
    const std::string state = (dir / "state.json").string();
    const auto play = RunGame(dir, "--headless --level-file " + Quoted(levelFile) + " --seed " +
                                       std::to_string(result["seed"].get<int>()) + " --save-dir " +
                                       Quoted((dir / "save").string()) + " --script " + Quoted(script) +
                                       " --seconds 0 --dump-state " + Quoted(state));
    ASSERT_EQ(play.status, 0) << play.err;
    const auto level = nlohmann::json::parse(ScratchDir::Read(state))["level"];
    EXPECT_TRUE(level["completed"].get<bool>()) << name << ": " << level.dump();
    EXPECT_EQ(level["moves"], result["moves_left"]) << name;
  }
}

// "No win exists" is said only with a proof; check --solve makes a level no seed can win an
// error, and leaves a winnable one alone.
TEST(SolveCommandTest, ProvedLossesAreSaidAndCheckedAsErrors) {
  ScratchDir dir;
  const std::string lost = DesignerLevel("BusNeverComes.json").string();
  const auto solve = RunGame(dir, "solve " + Quoted(lost) + " --time 5");
  EXPECT_EQ(solve.status, 0) << solve.err;
  EXPECT_NE(solve.out.find("no win exists with this seed: the bus at the stop waits for Color3_Yellow"),
            std::string::npos)
      << solve.out;
  const std::string tooFew = DesignerLevel("TooFewMoves.json").string();
  const std::string fine = DesignerLevel("OneBus.json").string();
  const auto check = RunGame(dir, "check --solve --solve-time 1 --data " + Quoted(GameDataDir()) + " " + Quoted(lost) +
                                      " " + Quoted(tooFew) + " " + Quoted(fine));
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find(lost + ": error: no seed tried (1, 2, 3) can be won"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find(tooFew + ": error: no seed tried (1, 2, 3) can be won: the objective needs 480"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(check.out.find(fine), std::string::npos) << check.out;
}

}  // namespace
}  // namespace curbside
