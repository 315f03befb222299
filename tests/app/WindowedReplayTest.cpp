#include <gtest/gtest.h>

#include <filesystem>

#include "support/ScratchDir.h"
#include "support/VirtualDisplay.h"

namespace curbside {
namespace {

using testing::Quoted;
using testing::ScratchDir;

// A lost play that simulate kept opens in a real window and plays the same game there, to the
// digest of its last frame, on saved records of its own: nothing lands in the folder it was
// started from (its analytics file once did).
TEST(WindowedReplayTest, KeptReplayOfALostPlayShowsTheSamePlayInAWindow) {
  if (!testing::HaveVirtualDisplay()) GTEST_SKIP() << "Xvfb is not installed";
  ScratchDir dir;
  const std::string source = CURBSIDE_SOURCE_DIR;
  const std::string game = Quoted(CURBSIDE_BINARY) + " --data " + Quoted(source + "/levels");
  // OneMoveLoss cannot be won: its one play is a loss, and its replay is kept.
  const std::string simulate = Quoted(CURBSIDE_BINARY) + " simulate --data " + Quoted(source + "/levels") + " " +
                               Quoted(source + "/tests/app/data/bot/OneMoveLoss.json") + " --plays 1 --jobs 1 " +
                               "--keep-replays " + Quoted((dir / "kept").string()) + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(simulate.c_str()), 0);
  std::filesystem::path replay;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "kept")) replay = entry.path();
  ASSERT_FALSE(replay.empty()) << "no replay kept";

  const auto startedIn = dir / "started-here";
  std::filesystem::create_directories(startedIn);
  const std::string command =
      "cd " + Quoted(startedIn.string()) + " && " +
      testing::OnVirtualDisplay(1280, 1024,
                                game + " --replay " + Quoted(replay.string()) + " > " +
                                    Quoted((dir / "out.txt").string()) + " 2>&1");
  const int status = std::system(command.c_str());
  const std::string output = ScratchDir::Read(dir / "out.txt");
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("playing headless"), std::string::npos) << output;
  EXPECT_NE(output.find("Replay: Failed after"), std::string::npos) << output;
  for (const auto& left : std::filesystem::directory_iterator(startedIn)) ADD_FAILURE() << "left behind: " << left.path();
}

}  // namespace
}  // namespace curbside
