#include "platform/haptics/VibrationPattern.h"

#include <gtest/gtest.h>

namespace curbside {
namespace {

TEST(VibrationPatternTest, StrongStepsVibrateWeakOnesPauseAndTheLevelScalesWhichIsWhich) {
  struct Case { HapticPreset preset; float level; std::vector<int> expected; };
  const Case cases[] = {
      {HapticPreset::Success, 1.0f, {60, 70, 110}},
      {HapticPreset::Failure, 1.0f, {90, 60, 90, 60, 160}},
      {HapticPreset::Selection, 1.0f, {25}},
      // At half strength the first pulse of Success is too weak: the pattern starts with the second.
      {HapticPreset::Success, 0.5f, {110}},
      // Failure's weak last pulse turns into a pause, and a trailing pause is dropped.
      {HapticPreset::Failure, 0.6f, {90, 60, 90}},
      {HapticPreset::Selection, 0.5f, {}},
      {HapticPreset::HeavyImpact, 0.0f, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VibrationPattern(c.preset, c.level), c.expected)
        << HapticPresetName(c.preset) << " at " << c.level;
  }
}

}  // namespace
}  // namespace curbside
