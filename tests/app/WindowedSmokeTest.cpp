#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "support/PngFile.h"
#include "support/ScratchDir.h"
#include "support/VirtualDisplay.h"

namespace curbside {
namespace {

using testing::PngFile;
using testing::Quoted;
using testing::ScratchDir;

// The real program in a real window on a virtual display, on a small diorama of the game
// (tests/app/data/windowed): board, dock, road, bus and an interface.
TEST(WindowedSmokeTest, DrawsTheGameInAWindowAndWritesTheFrameAsPng) {
  if (!testing::HaveVirtualDisplay()) GTEST_SKIP() << "Xvfb is not installed";
  ScratchDir dir;
  const std::string shot = (dir / "shot.png").string();
  ScratchDir::Write(dir / "script.txt", "wait 1.5\nscreenshot " + shot + "\nquit\n");
  const std::string source = CURBSIDE_SOURCE_DIR;
  const std::string command = testing::OnVirtualDisplay(
      1280, 1024,
      Quoted(CURBSIDE_BINARY) + " --data " + Quoted(source + "/tests/app/data/windowed") + " --save-dir " +
          Quoted((dir / "save").string()) + " --script " + Quoted((dir / "script.txt").string()) + " > " +
          Quoted((dir / "out.txt").string()) + " 2>&1");
  const int status = std::system(command.c_str());
  const std::string output = ScratchDir::Read(dir / "out.txt");
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("playing headless"), std::string::npos) << output;

  const std::string bytes = ScratchDir::Read(shot);
  ASSERT_FALSE(bytes.empty()) << "no screenshot\n" << output;
  const PngFile png = PngFile::Parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(png.signatureMatches);
  ASSERT_NE(png.Find("IHDR"), nullptr);
  EXPECT_EQ(png.Width(), 540u);
  EXPECT_EQ(png.Height(), 960u);

  const std::size_t stride = 540 * 4 + 1;
  const auto rows = png.Inflated(stride * 960);
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), stride * 960);
  std::set<std::uint32_t> colours;
  for (std::size_t y = 0; y < 960; ++y) {
    ASSERT_EQ((*rows)[y * stride], 0) << "row " << y << " filter";
    for (std::size_t x = 0; x < 540; x += 3) {
      const std::uint8_t* p = &(*rows)[y * stride + 1 + x * 4];
      colours.insert((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
    }
  }
  // Lit, shaded meshes and antialiased text give thousands; a blank or cleared frame gives one.
  EXPECT_GT(colours.size(), 200u);
}

}  // namespace
}  // namespace curbside
