/*
 * Checks where DeviceBezel places the notch, home indicator, clock and battery for a given screen.
 * The tests take a device profile from DeviceProfileTable, apply it to a Screen, and compare the
 * bezel's rectangles with that screen's full rectangle and safe area. Fixed poses pin down which
 * edge each part belongs to, while a sweep over the table's names checks the geometric rules that
 * should hold for the listed profiles, both as stored and turned once.
 */
#include "platform/desktop/DeviceBezel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/quality/QualitySettings.h"
#include "platform/screen/DeviceProfileTable.h"
#include "platform/screen/Screen.h"

namespace curbside {
namespace {

using Edge = DeviceBezel::Edge;

// ApplyTo also writes quality settings, which are dropped here because only the screen matters to
// the bezel.
Screen ScreenOf(const DeviceProfile& device) {
  Screen screen;
  QualitySettings quality;
  device.ApplyTo(screen, quality);
  return screen;
}

// Shared edges count as inside, so a notch flush with the screen's border still passes.
bool Within(const PixelRect& inner, const PixelRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The comparisons are strict, so rectangles that only touch do not overlap: one ending at y = 100
// and another starting there are apart. A part may therefore border the safe area exactly.
bool Overlaps(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(DeviceBezelTest, ScreenThatIsAllSafeAreaHasNone) {
  Screen window;  // the desktop window
  EXPECT_TRUE(DeviceBezel::Of(window).Empty());
  EXPECT_TRUE(DeviceBezel::Of(ScreenOf(*DeviceProfileTable::Find("phone"))).Empty());
}

TEST(DeviceBezelTest, NotchFollowsTheTopOfThePhoneAndTheIndicatorItsBottom) {
  const DeviceProfile portrait = *DeviceProfileTable::Find("notch");
  const struct {
    const char* pose;
    DeviceProfile device;
    Edge notch, indicator;
    bool statusBar;
  } cases[] = {
      {"portrait", portrait, Edge::Top, Edge::Bottom, true},
      {"landscape left", portrait.Rotate(), Edge::Left, Edge::Right, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pose);
    const Screen screen = ScreenOf(c.device);
    const DeviceBezel bezel = DeviceBezel::Of(screen);
    ASSERT_FALSE(bezel.Empty());
    // Both parts are optional and are dereferenced below, so a missing one has to end the test
    // here.
    ASSERT_TRUE(bezel.Notch() && bezel.HomeIndicator());
    EXPECT_EQ(bezel.Notch()->edge, c.notch);
    EXPECT_EQ(bezel.HomeIndicator()->edge, c.indicator);
    EXPECT_EQ(bezel.ClockArea().has_value(), c.statusBar);
    EXPECT_EQ(bezel.BatteryArea().has_value(), c.statusBar);
    // Both are centred along their edge.
    const glm::vec2 middle = screen.Size() * 0.5f;
    // A notch on the top edge is centred in x, one on a side edge in y. The indicator lies on the
    // opposite edge, so the same axis serves for both.
    const bool alongX = c.notch == Edge::Top;
    EXPECT_FLOAT_EQ(alongX ? bezel.Notch()->rect.Center().x : bezel.Notch()->rect.Center().y,
                    alongX ? middle.x : middle.y);
    EXPECT_FLOAT_EQ(alongX ? bezel.HomeIndicator()->rect.Center().x : bezel.HomeIndicator()->rect.Center().y,
                    alongX ? middle.x : middle.y);
  }
  // The rectangle is copied out before the temporary bezel dies at the end of the statement. Its
  // far side in y equals the portrait height, 2340, so y grows upwards in these rectangles.
  const PixelRect notch = DeviceBezel::Of(ScreenOf(portrait)).Notch()->rect;
  EXPECT_FLOAT_EQ(notch.y + notch.height, 2340.0f) << "the cut-out reaches the top edge";
}

TEST(DeviceBezelTest, HardwareNeverCoversTheSafeAreaOnAnyDeviceAndTurn) {
  for (const std::string& name : DeviceProfileTable::Names()) {
    const DeviceProfile& profile = *DeviceProfileTable::Find(name);
    DeviceProfile device = profile;
    // Rotate runs after each pass, so turn 0 tests the stored profile and turn 1 the rotated one.
    for (int turn = 0; turn < 2; ++turn, device = device.Rotate()) {
      SCOPED_TRACE(profile.name + (turn ? " turned" : ""));
      const Screen screen = ScreenOf(device);
      const DeviceBezel bezel = DeviceBezel::Of(screen);
      const PixelRect safe = screen.SafeArea();
      // Pointers to the optionals let one loop check both parts; a device lacking one skips it.
      for (const auto* part : {&bezel.Notch(), &bezel.HomeIndicator()}) {
        if (!*part) continue;
        EXPECT_TRUE(Within((*part)->rect, screen.FullRect()));
        EXPECT_FALSE(Overlaps((*part)->rect, safe));
        EXPECT_GT((*part)->rect.width, 0.0f);
        EXPECT_GT((*part)->rect.height, 0.0f);
      }
      for (const auto* area : {&bezel.ClockArea(), &bezel.BatteryArea()}) {
        if (!*area) continue;
        EXPECT_FALSE(Overlaps(**area, safe));
        EXPECT_FALSE(Overlaps(**area, bezel.Notch()->rect)) << "the clock and battery sit beside the notch";
      }
    }
  }
}

}  // namespace
}  // namespace curbside
