/*
 * Checks the table of named devices and what a profile can do: derive a safe area from its insets,
 * turn between portrait and landscape, and write itself to a screen and the quality settings. The
 * rotation tests pin down which edge each inset moves to. The last test applies a profile, reads
 * it back from the screen and then applies another over it.
 */
#include <gtest/gtest.h>

#include "platform/quality/QualitySettings.h"
#include "platform/screen/DeviceProfileTable.h"
#include "platform/screen/Screen.h"

namespace curbside {
namespace {

TEST(DeviceProfile, EveryNamedDeviceHasASafeAreaInsideItsScreen) {
  for (const std::string& name : DeviceProfileTable::Names()) {
    const DeviceProfile* device = DeviceProfileTable::Find(name);
    ASSERT_NE(device, nullptr) << name;
    EXPECT_EQ(device->name, name);
    EXPECT_EQ(IsLandscape(device->orientation), device->width > device->height) << name;
    const PixelRect safe = device->SafeArea();
    EXPECT_GE(safe.x, 0.0f) << name;
    EXPECT_GE(safe.y, 0.0f) << name;
    EXPECT_LE(safe.x + safe.width, static_cast<float>(device->width)) << name;
    EXPECT_LE(safe.y + safe.height, static_cast<float>(device->height)) << name;
  }
  EXPECT_EQ(DeviceProfileTable::Find("watch"), nullptr);
  EXPECT_EQ(DeviceProfileTable::Find("Phone"), nullptr) << "names are matched exactly";
}

TEST(DeviceProfile, RotatingANotchedPhoneMovesTheNotchToTheLeftAndBack) {
  const DeviceProfile& notch = *DeviceProfileTable::Find("notch");
  const DeviceProfile turned = notch.Rotate();
  EXPECT_EQ(turned.width, 2340);
  EXPECT_EQ(turned.height, 1080);
  EXPECT_EQ(turned.orientation, ScreenOrientation::LandscapeLeft);
  // The safe area begins 132 from the left and stops 63 short of the right, so it is 2145 wide at
  // full height.
  EXPECT_EQ(turned.SafeArea(), (PixelRect{132, 0, 2340 - 132 - 63, 1080}));

  const DeviceProfile back = turned.Rotate();
  EXPECT_EQ(back.orientation, ScreenOrientation::Portrait);
  EXPECT_EQ(back.width, notch.width);
  EXPECT_EQ(back.height, notch.height);
  // The second turn has to undo the first edge by edge; turning on in the same direction would put
  // the notch at the bottom.
  EXPECT_EQ(back.insets, notch.insets);
}

TEST(DeviceProfile, LandscapeRightTurnsBackWithItsRightEdgeOnTop) {
  DeviceProfile device = *DeviceProfileTable::Find("landscape");
  device.orientation = ScreenOrientation::LandscapeRight;
  device.insets = {0, 90, 0, 20};  // notch on the right, bar at the bottom
  // Right goes to the top and bottom goes to the right, so 90 and 20 each move one edge. A turn
  // back from LandscapeLeft runs the other way, so the orientation picks the direction.
  const DeviceProfile upright = device.Rotate();
  EXPECT_EQ(upright.orientation, ScreenOrientation::Portrait);
  EXPECT_EQ(upright.insets, (SafeInsets{0, 20, 90, 0}));
}

TEST(DeviceProfile, ApplyingWritesTheWholeScreenAndTheSlowFlag) {
  Screen screen;
  QualitySettings quality;
  DeviceProfile device = DeviceProfileTable::Find("notch")->Rotate();
  device.slow = true;
  device.ApplyTo(screen, quality);
  EXPECT_EQ(screen.Width(), 2340);
  EXPECT_EQ(screen.Height(), 1080);
  EXPECT_EQ(screen.Orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(screen.SafeArea(), device.SafeArea());
  EXPECT_FLOAT_EQ(quality.SimulatedFrameSeconds(), DeviceProfile::kSlowFrameSeconds);

  // The screen read back gives the same device.
  const DeviceProfile read = DeviceProfile::FromScreen(screen, "window");
  EXPECT_EQ(read.insets, device.insets);
  EXPECT_EQ(read.orientation, device.orientation);

  // Applied over the values left by the slow, notched device, so zero insets and a cleared slow
  // flag must be written too.
  DeviceProfileTable::Find("phone")->ApplyTo(screen, quality);
  EXPECT_EQ(screen.SafeArea(), screen.FullRect());
  EXPECT_EQ(quality.SimulatedFrameSeconds(), 0.0f);
}

}  // namespace
}  // namespace curbside
