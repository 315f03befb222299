/*
 * Checks the haptics backend that records requests, so its decisions can be read back. Calls are
 * logged whether or not they would be felt, and each entry states what was asked for, what was
 * chosen and whether it played. Playing needs Initialise first; presets also need the enabled
 * flag, while the default vibration does not.
 */
#include "platform/haptics/HeadlessHaptics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace curbside {
namespace {

using Preset = HapticPreset;

TEST(HeadlessHapticsTest, PresetsPlayOnlyWhileInitialisedAndEnabled) {
  HeadlessHaptics haptics;
  haptics.Play(Preset::Selection);  // before Initialise
  ASSERT_TRUE(haptics.Initialise());
  haptics.Play(Preset::LightImpact);
  haptics.SetEnabled(false);
  haptics.Play(Preset::HeavyImpact);
  haptics.SetEnabled(true);
  haptics.Play(Preset::Success);
  haptics.Release();
  haptics.Play(Preset::Failure);

  const auto& requests = haptics.Requests();
  // All five calls are recorded, including those before Initialise and after Release, so the index
  // of a request matches the order of the calls.
  ASSERT_EQ(requests.size(), 5u);
  const bool played[] = {false, true, false, true, false};
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].played, played[i]) << HapticPresetName(requests[i].requested);
    EXPECT_FALSE(requests[i].defaultVibration);
  }
  // Unlike Requests, this list leaves out what was dropped: only the second and fourth calls
  // remain.
  EXPECT_EQ(haptics.PlayedPatterns(), (std::vector<Preset>{Preset::LightImpact, Preset::Success}));
  EXPECT_EQ(haptics.InitialiseCount(), 1);
  EXPECT_EQ(haptics.ReleaseCount(), 1);
}

TEST(HeadlessHapticsTest, DeviceBelowAdvancedRequirementsPlaysTheFallbackPreset) {
  struct Case {
    bool advanced;
    std::optional<Preset> fallback;
    Preset expected;
  };
  // The fallback replaces the preset only when the device is not advanced and a fallback is set.
  // Without one, the requested preset is used even on the simpler device.
  const Case cases[] = {{false, Preset::Selection, Preset::Selection},
                        {false, std::nullopt, Preset::HeavyImpact},
                        {true, Preset::Selection, Preset::HeavyImpact}};
  for (const Case& c : cases) {
    HeadlessHaptics haptics({.advanced = c.advanced});
    haptics.Initialise();
    haptics.SetFallbackPreset(c.fallback);
    haptics.Play(Preset::HeavyImpact);
    ASSERT_EQ(haptics.Requests().size(), 1u);
    // The record keeps the preset asked for apart from the pattern chosen, so a substitution stays
    // visible.
    EXPECT_EQ(haptics.Requests()[0].requested, Preset::HeavyImpact);
    EXPECT_EQ(haptics.Requests()[0].pattern, c.expected) << "advanced " << c.advanced;
  }
}

TEST(HeadlessHapticsTest, OutputLevelIsClampedAndGoesWithEachPreset) {
  HeadlessHaptics haptics;
  haptics.Initialise();
  EXPECT_FLOAT_EQ(haptics.OutputLevel(), 1.0f);
  // Levels are held within 0 to 1: 0.075 passes unchanged, -1 becomes 0 and 2 becomes 1.
  for (auto [set, expected] : {std::pair{0.075f, 0.075f}, {-1.0f, 0.0f}, {2.0f, 1.0f}}) {
    haptics.SetOutputLevel(set);
    EXPECT_FLOAT_EQ(haptics.OutputLevel(), expected) << set;
  }
  haptics.SetOutputLevel(0.075f);
  // NaN must be ignored, leaving 0.075 in force. Comparisons with NaN are false, so an ordinary
  // clamp would let it through.
  haptics.SetOutputLevel(std::numeric_limits<float>::quiet_NaN());
  haptics.Play(Preset::Success);
  EXPECT_FLOAT_EQ(haptics.Requests().back().level, 0.075f);
}

TEST(HeadlessHapticsTest, MissingDeviceDropsPresetsButStillRecordsThem) {
  // A supported version is not enough: with no device, IsSupported is false even after Initialise,
  // and presets are recorded as not played.
  HeadlessHaptics haptics({.versionSupported = true, .deviceSupported = false, .advanced = false});
  haptics.Initialise();
  EXPECT_FALSE(haptics.IsSupported());
  EXPECT_FALSE(haptics.MeetsAdvancedRequirements());
  haptics.Play(Preset::Selection);
  ASSERT_EQ(haptics.Requests().size(), 1u);
  EXPECT_FALSE(haptics.Requests()[0].played);
}

TEST(HeadlessHapticsTest, DefaultVibrationIgnoresTheEnabledFlagAndLevelButNeedsInitialise) {
  HeadlessHaptics haptics;
  // Called before Initialise, so this one is recorded but not played.
  haptics.DefaultVibration();
  haptics.Initialise();
  haptics.SetEnabled(false);
  haptics.SetOutputLevel(0.1f);
  haptics.DefaultVibration();
  ASSERT_EQ(haptics.Requests().size(), 2u);
  EXPECT_TRUE(haptics.Requests()[0].defaultVibration);
  EXPECT_FALSE(haptics.Requests()[0].played);
  EXPECT_TRUE(haptics.Requests()[1].played);
  // Full strength, although the output level was set to 0.1 just before.
  EXPECT_FLOAT_EQ(haptics.Requests()[1].level, 1.0f);
  EXPECT_TRUE(haptics.PlayedPatterns().empty()) << "the default vibration is no preset";
}

}  // namespace
}  // namespace curbside
