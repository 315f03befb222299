/*
 * Takes the haptics through initialise, play, release and a second initialise with no controller,
 * where calls must be harmless.
 */
#include "platform/desktop/SdlRumbleHaptics.h"

#include <gtest/gtest.h>

namespace curbside {
namespace {

TEST(SdlRumbleHapticsTest, WithoutControllerReportsNotSupportedAndDropsPresets) {
  SdlRumbleHaptics haptics;
  EXPECT_TRUE(haptics.IsVersionSupported());
  if (!haptics.Initialise()) GTEST_SKIP() << haptics.LastError();
  // What follows holds only without a controller, so a machine that has one skips the test instead
  // of failing it.
  if (!haptics.ControllerName().empty()) GTEST_SKIP() << "a controller is attached: " << haptics.ControllerName();

  EXPECT_TRUE(haptics.IsInitialised());
  EXPECT_FALSE(haptics.IsSupported());
  EXPECT_FALSE(haptics.MeetsAdvancedRequirements());
  haptics.Play(HapticPreset::Success);
  haptics.DefaultVibration();
  haptics.Update(0.5f);
  haptics.Release();
  EXPECT_FALSE(haptics.IsInitialised());
  EXPECT_TRUE(haptics.Initialise()) << "initialise again after release";
}

}  // namespace
}  // namespace curbside
