#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"

namespace curbside {
namespace {

using testing::ScratchDir;

bool HaveXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The bot plays a one-bus level in a real window on a virtual display, and with --seconds the
// run ends by itself once the level is won, well before that limit.
TEST(WindowedBotTest, BotWinsALevelInAWindowAndTheRunEnds) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  ScratchDir dir;
  const std::string source = CURBSIDE_SOURCE_DIR;
  const std::string dump = (dir / "state.json").string();
  // Mesa's driver leaks a little and is unloaded when the display closes (see the smoke test).
  const std::string command =
      "SDL_VIDEODRIVER=x11 ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" "
      "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' " + Quoted(CURBSIDE_BINARY) +
      " --data " + Quoted(source + "/levels") + " --save-dir " + Quoted((dir / "save").string()) +
      " --level-file " + Quoted(source + "/tests/app/data/bot/OneBusWin.json") +
      " --bot --seconds 90 --dump-state " + Quoted(dump) + " > " + Quoted((dir / "out.txt").string()) + " 2>&1";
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
