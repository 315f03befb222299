/*
 * Drives RumbleSequencer by hand, with no motor and no clock: time moves only by the seconds
 * passed to Advance. Start returns the first step at once, and later steps come from Advance as an
 * optional that stays empty while nothing new is due. Steps carry two motor strengths and a length
 * in milliseconds, so the tests mix units: 0.03f passed in is 30 ms.
 */
#include "platform/haptics/RumbleSequencer.h"

#include <gtest/gtest.h>

namespace curbside {
namespace {

using Preset = HapticPreset;

TEST(RumbleSequencerTest, EveryPresetHasAPatternWithinMotorLimits) {
  for (Preset preset : kAllHapticPresets) {
    SCOPED_TRACE(HapticPresetName(preset));
    auto pattern = RumbleSequencer::PatternFor(preset);
    ASSERT_FALSE(pattern.empty());
    EXPECT_GT(pattern.front().low + pattern.front().high, 0.0f) << "a pattern starts with a pulse";
    for (const auto& step : pattern) {
      EXPECT_GE(step.low, 0.0f);
      EXPECT_LE(step.low, 1.0f);
      EXPECT_GE(step.high, 0.0f);
      EXPECT_LE(step.high, 1.0f);
      EXPECT_GT(step.durationMs, 0);
    }
  }
  EXPECT_LT(RumbleSequencer::TotalMs(Preset::Selection), RumbleSequencer::TotalMs(Preset::HeavyImpact));
  EXPECT_GT(RumbleSequencer::PatternFor(Preset::HeavyImpact)[0].low,
            RumbleSequencer::PatternFor(Preset::LightImpact)[0].low);
}

TEST(RumbleSequencerTest, StartScalesTheFirstStepByTheLevel) {
  RumbleSequencer sequencer;
  auto step = sequencer.Start(Preset::HeavyImpact, 0.5f);
  const auto& full = RumbleSequencer::PatternFor(Preset::HeavyImpact)[0];
  EXPECT_FLOAT_EQ(step.low, full.low * 0.5f);
  EXPECT_FLOAT_EQ(step.high, full.high * 0.5f);
  EXPECT_EQ(step.durationMs, full.durationMs);
  EXPECT_TRUE(sequencer.IsPlaying());
}

TEST(RumbleSequencerTest, EachStepIsSentWhenItsTimeComes) {
  // Success: 60 ms pulse, 70 ms pause, 110 ms pulse.
  RumbleSequencer sequencer;
  sequencer.Start(Preset::Success, 1.0f);
  EXPECT_FALSE(sequencer.Advance(0.03f));
  auto pause = sequencer.Advance(0.04f);  // 70 ms
  ASSERT_TRUE(pause);
  EXPECT_EQ(pause->low + pause->high, 0.0f);
  // The pause runs from 60 to 130 ms, so at 70 ms it has 60 ms left. A step sent late is shortened
  // by the delay, which keeps the later steps on time.
  EXPECT_EQ(pause->durationMs, 60);
  auto second = sequencer.Advance(0.07f);  // 140 ms
  ASSERT_TRUE(second);
  EXPECT_FLOAT_EQ(second->high, 1.0f);
  EXPECT_EQ(second->durationMs, 100);
  // A step of zero does not send the pulse again, and 0.2 s more reaches 340 ms, past the
  // pattern's end at 240.
  EXPECT_FALSE(sequencer.Advance(0.0f));
  EXPECT_FALSE(sequencer.Advance(0.2f));
  EXPECT_FALSE(sequencer.IsPlaying());
}

TEST(RumbleSequencerTest, LongFrameSkipsToTheStepUnderWay) {
  // Failure: 90 pulse, 60 pause, 90 pulse, 60 pause, 160 pulse; 200 ms lands in the second pulse.
  RumbleSequencer sequencer;
  sequencer.Start(Preset::Failure, 1.0f);
  auto step = sequencer.Advance(0.2f);
  ASSERT_TRUE(step);
  EXPECT_FLOAT_EQ(step->low, RumbleSequencer::PatternFor(Preset::Failure)[2].low);
  // The second pulse runs from 150 to 240 ms, so 40 ms remain. The pause passed over on the way is
  // not returned.
  EXPECT_EQ(step->durationMs, 40);
}

TEST(RumbleSequencerTest, NewPresetReplacesTheOneUnderWay) {
  RumbleSequencer sequencer;
  sequencer.Start(Preset::Failure, 1.0f);
  sequencer.Advance(0.05f);
  sequencer.Start(Preset::Selection, 1.0f);
  EXPECT_FALSE(sequencer.Advance(0.03f)) << "Selection has one step, so nothing of Failure follows";
  EXPECT_FALSE(sequencer.IsPlaying());
}

}  // namespace
}  // namespace curbside
