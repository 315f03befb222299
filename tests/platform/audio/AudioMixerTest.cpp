/*
 * Checks the mixer's named decibel parameters and the linear gain derived from FXVolume. Values go
 * in through SetFloat or Expose and come back through GetFloat or OutputGain; refused calls must
 * leave the stored values and the caller's variable alone.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace curbside {
namespace {

TEST(AudioMixerTest, ExposesFxVolumeAtZeroDecibels) {
  AudioMixer mixer;
  // Starts at a value that is neither zero nor a default, so a GetFloat that wrote nothing would
  // show.
  float db = 123.0f;
  ASSERT_TRUE(mixer.GetFloat("FXVolume", db));
  EXPECT_EQ(db, 0.0f);
  EXPECT_FLOAT_EQ(mixer.OutputGain(), 1.0f);
}

TEST(AudioMixerTest, FxVolumeInDecibelsSetsTheLinearOutputGain) {
  struct Case {
    float db;
    float gain;
  };
  // Gain is 10^(dB/20), so -20 dB gives 0.1. At -80 dB and below the output is cut to exactly
  // zero, while -79.9 still follows the formula.
  const Case cases[] = {{0.0f, 1.0f},     {-6.0206f, 0.5f}, {-20.0f, 0.1f},  {6.0206f, 2.0f},
                        {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f},   {-120.0f, 0.0f}};
  for (const Case& c : cases) {
    AudioMixer mixer;
    ASSERT_TRUE(mixer.SetFloat(AudioMixer::FxVolume, c.db));
    // The tolerance scales with the expected gain, so the silent cases must match zero exactly.
    EXPECT_NEAR(mixer.OutputGain(), c.gain, c.gain * 1e-3f) << c.db << " dB";
  }
}

TEST(AudioMixerTest, ConversionsBetweenDecibelsAndGainRoundTripAndFloorAtSilence) {
  // The conversion itself does not cut at -80 dB; only OutputGain does.
  EXPECT_NEAR(AudioMixer::DbToGain(-80.0f), 0.0001f, 1e-8f);
  EXPECT_NEAR(AudioMixer::GainToDb(0.3f), -10.4576f, 1e-3f);
  EXPECT_NEAR(AudioMixer::GainToDb(AudioMixer::DbToGain(-33.0f)), -33.0f, 1e-4f);
  // The logarithm of zero is minus infinity, so the result is held at the floor.
  EXPECT_FLOAT_EQ(AudioMixer::GainToDb(0.0f), -80.0f);
}

TEST(AudioMixerTest, UnknownParameterIsRefusedAndLeavesValuesUntouched) {
  AudioMixer mixer;
  float value = 7.0f;
  EXPECT_FALSE(mixer.GetFloat("MusicVolume", value));
  EXPECT_EQ(value, 7.0f);
  EXPECT_FALSE(mixer.SetFloat("MusicVolume", -3.0f));
  EXPECT_FALSE(mixer.SetFloat("fxvolume", -3.0f)) << "names are case-sensitive";
  ASSERT_TRUE(mixer.GetFloat("FXVolume", value));
  EXPECT_EQ(value, 0.0f);
}

TEST(AudioMixerTest, ExposedParameterCanBeReadAndWrittenButNotExposedTwice) {
  AudioMixer mixer;
  ASSERT_TRUE(mixer.Expose("MusicVolume", -3.0f));
  EXPECT_FALSE(mixer.Expose("MusicVolume", 0.0f));
  EXPECT_FALSE(mixer.Expose("FXVolume", -10.0f));
  float value = 0.0f;
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", value));
  EXPECT_EQ(value, -3.0f);
  ASSERT_TRUE(mixer.SetFloat("MusicVolume", -9.0f));
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", value));
  EXPECT_EQ(value, -9.0f);
  EXPECT_FLOAT_EQ(mixer.OutputGain(), 1.0f) << "only FXVolume drives the output";
}

TEST(AudioMixerTest, NonFiniteValueIsRefused) {
  AudioMixer mixer;
  ASSERT_TRUE(mixer.SetFloat("FXVolume", -12.0f));
  EXPECT_FALSE(mixer.SetFloat("FXVolume", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(mixer.SetFloat("FXVolume", -std::numeric_limits<float>::infinity()));
  float value = 0.0f;
  ASSERT_TRUE(mixer.GetFloat("FXVolume", value));
  // Both refusals must keep the last good value, not fall back to 0 dB.
  EXPECT_EQ(value, -12.0f);
}

}  // namespace
}  // namespace curbside
