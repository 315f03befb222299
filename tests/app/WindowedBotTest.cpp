#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"
#include "support/VirtualDisplay.h"

namespace curbside {
namespace {

using testing::Quoted;
using testing::ScratchDir;

// The bot plays a one-bus level in a real window on a virtual display, and with --seconds the
// run ends by itself once the level is won, well before that limit.
TEST(WindowedBotTest, BotWinsALevelInAWindowAndTheRunEnds) {
  if (!testing::HaveVirtualDisplay()) GTEST_SKIP() << "Xvfb is not installed";
  ScratchDir dir;
  const std::string source = CURBSIDE_SOURCE_DIR;
  const std::string dump = (dir / "state.json").string();
  const std::string command = testing::OnVirtualDisplay(
      1280, 1024,
      Quoted(CURBSIDE_BINARY) + " --data " + Quoted(source + "/levels") + " --save-dir " +
          Quoted((dir / "save").string()) + " --level-file " + Quoted(source + "/tests/app/data/bot/OneBusWin.json") +
          " --bot --seconds 90 --dump-state " + Quoted(dump) + " > " + Quoted((dir / "out.txt").string()) + " 2>&1");
  const int status = std::system(command.c_str());
  const std::string output = ScratchDir::Read(dir / "out.txt");
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("playing headless"), std::string::npos) << output;
  EXPECT_NE(output.find("Bot: Completed after"), std::string::npos) << output;

  const auto state = nlohmann::json::parse(ScratchDir::Read(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded()) << "no state dump\n" << output;
  EXPECT_EQ(state["level"]["completed"], true) << state.dump();
  EXPECT_EQ(state["level"]["failed"], false) << state.dump();
  EXPECT_EQ(state["progression"]["CurrentLevel"], 1) << state.dump();
  // Ended by the level, not by the limit.
  EXPECT_LT(state["time"].get<double>(), 60.0) << state.dump();
}

}  // namespace
}  // namespace curbside
