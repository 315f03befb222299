/*
 * Checks the audio system between callers and the backend: it stores clips by name, validates and
 * clamps play requests, keeps the mixer's output gain current and advances time through Update.
 * The tests call it directly, without an engine, and read the results from the headless backend's
 * list of plays.
 */
#include "platform/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/HeadlessAudioBackend.h"

namespace curbside {
namespace {

class AudioSystemTest : public ::testing::Test {
 protected:
  AudioSystemTest() : system_(std::make_unique<HeadlessAudioBackend>()) {
    system_.AddClip(AudioClip("pop", std::vector<float>(100, 0.5f), 8000));
  }

  // The cast is valid because the constructor above hands the system a headless backend.
  const HeadlessAudioBackend& Headless() const { return static_cast<const HeadlessAudioBackend&>(system_.Backend()); }
  const AudioClip& Pop() const { return *system_.FindClip("pop"); }

  AudioSystem system_;
};

TEST_F(AudioSystemTest, HeadlessBackendRecordsEachPlayWithPitchGainAndTime) {
  system_.Update(0.5f);
  ASSERT_TRUE(system_.Play("pop", 1.2f, 0.8f));
  system_.Update(0.25f);
  // With no gain given the play is recorded at 1.
  ASSERT_TRUE(system_.Play(Pop(), 1.225f));

  const auto& played = Headless().Played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].clip, "pop");
  EXPECT_FLOAT_EQ(played[0].pitch, 1.2f);
  EXPECT_FLOAT_EQ(played[0].gain, 0.8f);
  EXPECT_DOUBLE_EQ(played[0].time, 0.5);
  EXPECT_FLOAT_EQ(played[1].pitch, 1.225f);
  EXPECT_FLOAT_EQ(played[1].gain, 1.0f);
  // A play is stamped with the sum of the Update steps so far: 0.5 + 0.25 = 0.75.
  EXPECT_DOUBLE_EQ(played[1].time, 0.75);
  EXPECT_EQ(Headless().CountOf("pop"), 2);
}

TEST_F(AudioSystemTest, InvalidRequestsAreRefusedAndNotRecorded) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float pitch;
    float gain;
  };
  // Pitch must be finite and above zero; a gain that is not a number is refused too, since it
  // cannot be clamped.
  for (Case c : {Case{0.0f, 1.0f}, Case{-1.0f, 1.0f}, Case{nan, 1.0f}, Case{inf, 1.0f}, Case{1.0f, nan}})
    EXPECT_FALSE(system_.Play(Pop(), c.pitch, c.gain)) << "pitch " << c.pitch << " gain " << c.gain;
  // A clip without samples has nothing to play and counts as a refusal.
  EXPECT_FALSE(system_.Play(AudioClip("silence", {}, 8000)));
  EXPECT_FALSE(system_.Play("no such clip"));
  EXPECT_TRUE(Headless().Played().empty());
}

TEST_F(AudioSystemTest, GainIsClampedToTheUnitRange) {
  ASSERT_TRUE(system_.Play(Pop(), 1.0f, 3.0f));
  // A negative gain is not an error: the clip starts and is recorded at gain 0.
  ASSERT_TRUE(system_.Play(Pop(), 1.0f, -1.0f));
  EXPECT_FLOAT_EQ(Headless().Played()[0].gain, 1.0f);
  EXPECT_FLOAT_EQ(Headless().Played()[1].gain, 0.0f);
}

TEST_F(AudioSystemTest, FxVolumeReachesTheBackendAtPlayAndEveryUpdate) {
  system_.Mixer().SetFloat("FXVolume", -6.0206f);
  ASSERT_TRUE(system_.Play(Pop()));
  // -6.0206 dB is half amplitude. No Update ran since the change, so Play itself must pass the
  // gain on.
  EXPECT_NEAR(Headless().Played().back().outputGain, 0.5f, 1e-4f);

  // Effects switched off: clips still start, silenced by the mixer.
  system_.Mixer().SetFloat("FXVolume", -80.0f);
  system_.Update(1.0f / 60.0f);
  // No play happened since the change, so here it is Update that carried the gain to the backend,
  // silencing sounds already running.
  EXPECT_EQ(system_.Backend().OutputGain(), 0.0f);
  ASSERT_TRUE(system_.Play(Pop()));
  EXPECT_EQ(Headless().Played().back().outputGain, 0.0f);

  system_.Mixer().SetFloat("FXVolume", 0.0f);
  system_.Update(1.0f / 60.0f);
  EXPECT_EQ(system_.Backend().OutputGain(), 1.0f);
}

TEST_F(AudioSystemTest, ClipNameIsTakenOnceAndFoundByName) {
  EXPECT_FALSE(system_.AddClip(AudioClip("pop", std::vector<float>(5, 0.1f), 8000)));
  ASSERT_NE(system_.FindClip("pop"), nullptr);
  EXPECT_EQ(system_.FindClip("pop")->Samples().size(), 100u) << "the first clip stays";
  EXPECT_EQ(system_.FindClip("Pop"), nullptr);
  ASSERT_TRUE(system_.AddClip(AudioClip("click", std::vector<float>(5, 0.1f), 8000)));
  // Names come back sorted, not in the order added.
  EXPECT_EQ(system_.ClipNames(), (std::vector<std::string>{"click", "pop"}));
}

}  // namespace
}  // namespace curbside
