/*
 * Checks the screen's size, orientation and safe area, and how setting one affects the others. A
 * new size replaces the safe area with the full screen and may change the orientation, so a caller
 * with a custom safe area has to set it after the size.
 */
#include "platform/screen/Screen.h"

#include <gtest/gtest.h>

#include "support/EngineHarness.h"

namespace curbside {
namespace {

TEST(ScreenTest, EngineStartsWithThePortraitDesktopWindowAllSafe) {
  testing::EngineHarness h;
  const Screen& screen = h.E().screen();
  EXPECT_EQ(screen.Width(), 540);
  EXPECT_EQ(screen.Height(), 960);
  EXPECT_EQ(screen.Orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 0, 540, 960}));
  EXPECT_GT(screen.Dpi(), 0.0f);
}

TEST(ScreenTest, ResizeKeepsAnOrientationThatStillFitsAndResetsTheSafeArea) {
  struct Case {
    ScreenOrientation before;
    int width, height;
    ScreenOrientation after;
  } cases[] = {
      {ScreenOrientation::PortraitUpsideDown, 600, 1000, ScreenOrientation::PortraitUpsideDown},
      {ScreenOrientation::Portrait, 1000, 600, ScreenOrientation::LandscapeLeft},
      {ScreenOrientation::LandscapeRight, 1200, 700, ScreenOrientation::LandscapeRight},
      {ScreenOrientation::LandscapeRight, 700, 1200, ScreenOrientation::Portrait},
      {ScreenOrientation::LandscapeLeft, 800, 800, ScreenOrientation::Portrait},
  };
  // The orientation is kept when it suits the new shape, so the upside-down and right-hand
  // variants survive. Otherwise it becomes Portrait or LandscapeLeft. A square counts as portrait,
  // which is why 800 x 800 changes LandscapeLeft.
  for (const Case& c : cases) {
    Screen screen;
    screen.SetSafeArea({0, 100, 540, 800});
    screen.SetOrientation(c.before);
    screen.SetSize(c.width, c.height);
    EXPECT_EQ(screen.Orientation(), c.after) << c.width << "x" << c.height;
    EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 0, float(c.width), float(c.height)}));
  }
}

TEST(ScreenTest, SizesBelowOnePixelAreRaisedAndSafeAreaIsClippedToTheScreen) {
  Screen screen;
  screen.SetSize(0, -5);
  EXPECT_EQ(screen.Width(), 1);
  EXPECT_EQ(screen.Height(), 1);

  screen.SetSize(1080, 2400);
  screen.SetSafeArea({-20, 100, 1200, 2400});
  // The requested area spans x -20 to 1180 and y 100 to 2500. Cut to the screen, that leaves 0 to
  // 1080 and 100 to 2400, a height of 2300.
  EXPECT_EQ(screen.SafeArea(), (PixelRect{0, 100, 1080, 2300}));
  // Lies wholly outside the screen, so the clipped size must stop at zero and not turn negative.
  screen.SetSafeArea({2000, 3000, 10, 10});
  EXPECT_EQ(screen.SafeArea().width, 0.0f);
  EXPECT_EQ(screen.SafeArea().height, 0.0f);
}

}  // namespace
}  // namespace curbside
