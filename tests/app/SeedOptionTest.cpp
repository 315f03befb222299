/*
 * Checks that the command line's seed decides the board. Each run parses real arguments, boots a
 * headless game and digests the engine state after five frames, so equal digests stand for equal
 * boards.
 */
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "app/StateDigest.h"
#include "flow/ItemComponent.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

using testing::ScratchDir;

// The board as --seed deals it: the digest after the level's first frames.
std::string BoardWithSeed(const ScratchDir& dir, const char* seed) {
  const std::string data = testing::GameHarness::DataDir().string();
  const std::string save = (dir / seed).string();
  const char* argv[] = {"curbside", "--headless", "--data", data.c_str(), "--save-dir", save.c_str(), "--seed", seed};
  ParsedCommandLine parsed = ParseCommandLine(8, argv);
  EXPECT_FALSE(parsed.exitCode) << parsed.message;
  LaunchOptions options = parsed.options;
  options.consoleLog = false;
  // Item statics belong to the process and not to a session, so they are cleared to keep one run
  // from influencing the next.
  ItemComponent::ResetStatics();
  GameSession session(options);
  DataErrors errors;
  EXPECT_TRUE(session.Boot(errors)) << errors.Joined();
  for (int i = 0; i < 5; ++i) session.Frame(1.0 / 60.0);
  return StateDigest(session.engine(), 5);
}

TEST(SeedOptionTest, TheSameSeedDealsTheSameBoardAndAnotherSeedAnother) {
  ScratchDir dir;
  const std::string five = BoardWithSeed(dir, "5");
  EXPECT_NE(five, BoardWithSeed(dir, "6"));
  // Save folders are named after the seed, so this run starts on the folder that the first one
  // left behind.
  EXPECT_EQ(five, BoardWithSeed(dir, "5"));
}

}  // namespace
}  // namespace curbside
