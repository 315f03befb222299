#include "platform/haptics/VibrationPattern.h"

#include <gtest/gtest.h>

namespace curbside {
namespace {

TEST(VibrationPatternTest, StrongStepsVibrateWeakOnesPauseAndALowLevelShortensThePulses) {
  struct Case { HapticPreset preset; float level; std::vector<int> expected; };
  const Case cases[] = {
      {HapticPreset::Success, 1.0f, {60, 70, 110}},
      {HapticPreset::Failure, 1.0f, {90, 60, 90, 60, 160}},
      {HapticPreset::Selection, 1.0f, {25}},
      {HapticPreset::LightImpact, 1.0f, {45}},
      {HapticPreset::HeavyImpact, 1.0f, {90}},
      {HapticPreset::Success, 0.5f, {30, 70, 55}},
      // The level a win sets: every pattern was silent from then on. Now each keeps its rhythm
      // with the shortest pulses that are still felt.
      {HapticPreset::Success, 0.075f, {20, 70, 20}},
      {HapticPreset::Failure, 0.075f, {20, 60, 20, 60, 20}},
      {HapticPreset::Selection, 0.075f, {20}},
      {HapticPreset::HeavyImpact, 0.0f, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VibrationPattern(c.preset, c.level), c.expected)
        << HapticPresetName(c.preset) << " at " << c.level;
  }
}

}  // namespace
}  // namespace curbside
