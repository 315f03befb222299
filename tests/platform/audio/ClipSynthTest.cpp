/*
 * Checks the synthesised clips by measuring their samples, since no reference recordings are kept.
 * Peak and CrossingRate reduce a clip to loudness and a rough pitch, and the tests compare these
 * with wide limits or between two parts of the same clip. The other tests compare whole clips: two
 * runs at one rate must match sample for sample, different clips must differ, and halving the
 * sample rate must keep the durations.
 */
#include "platform/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace curbside {
namespace {

// Sign changes per second over [from, to) of the clip, in seconds: a stand-in for pitch.
double CrossingRate(const AudioClip& clip, double from, double to) {
  auto samples = clip.Samples();
  auto first = static_cast<std::size_t>(from * clip.SampleRate());
  // The end is clamped to the clip, but the division below still uses the full window, so a window
  // reaching past the end reads too low.
  auto last = std::min(samples.size(), static_cast<std::size_t>(to * clip.SampleRate()));
  int crossings = 0;
  for (std::size_t i = first + 1; i < last; ++i)
    crossings += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f) ? 1 : 0;
  // A steady tone changes sign twice a cycle, so 440 Hz gives about 880. Compare results with each
  // other, not with frequencies.
  return crossings / (to - from);
}

float Peak(const AudioClip& clip) {
  float peak = 0.0f;
  for (float s : clip.Samples()) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(ClipSynthTest, EveryClipIsAudibleWithinFullScaleAndOfItsLength) {
  struct Case {
    std::string_view name;
    float minSeconds;
    float maxSeconds;
  };
  // Matched to All() by position: a new clip needs its row at the same index.
  const Case cases[] = {{ClipSynth::PickUpClickName, 0.01f, 0.06f},
                        {ClipSynth::BoardingPopName, 0.04f, 0.15f},
                        {ClipSynth::MatchName, 0.2f, 0.5f},
                        {ClipSynth::VictoryJingleName, 0.5f, 1.2f},
                        {ClipSynth::FailureToneName, 0.5f, 1.2f},
                        {ClipSynth::RefusedBuzzName, 0.1f, 0.25f},
                        {ClipSynth::HornName, 0.3f, 0.6f},
                        {ClipSynth::CountTickName, 0.02f, 0.08f},
                        {ClipSynth::ChimeName, 0.6f, 1.2f}};
  std::vector<AudioClip> clips = ClipSynth().All();
  ASSERT_EQ(clips.size(), std::size(cases));
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const AudioClip& clip = clips[i];
    SCOPED_TRACE(clip.Name());
    EXPECT_EQ(clip.Name(), cases[i].name);
    EXPECT_EQ(clip.SampleRate(), 44100);
    EXPECT_GE(clip.Length(), cases[i].minSeconds);
    EXPECT_LE(clip.Length(), cases[i].maxSeconds);
    EXPECT_GT(Peak(clip), 0.5f);
    EXPECT_LE(Peak(clip), 1.0f);
    EXPECT_TRUE(std::all_of(clip.Samples().begin(), clip.Samples().end(), [](float s) { return std::isfinite(s); }));
    EXPECT_NEAR(clip.Samples().back(), 0.0f, 1e-6f) << "a clip ending on a step clicks";
  }
}

TEST(ClipSynthTest, SameSampleRateGivesIdenticalSamples) {
  std::vector<AudioClip> a = ClipSynth(44100).All();
  std::vector<AudioClip> b = ClipSynth(44100).All();
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].Samples().size(), b[i].Samples().size());
    EXPECT_TRUE(std::equal(a[i].Samples().begin(), a[i].Samples().end(), b[i].Samples().begin())) << a[i].Name();
  }
}

TEST(ClipSynthTest, TheFiveClipsAreDistinctSounds) {
  std::vector<AudioClip> clips = ClipSynth().All();
  std::set<std::string> names;
  for (const AudioClip& c : clips) names.insert(c.Name());
  EXPECT_EQ(names.size(), clips.size());
  // Each pair is compared once. The size test comes first because std::equal would otherwise read
  // past the end of a shorter second clip.
  for (std::size_t i = 0; i < clips.size(); ++i)
    for (std::size_t j = i + 1; j < clips.size(); ++j) {
      auto a = clips[i].Samples();
      auto b = clips[j].Samples();
      EXPECT_FALSE(a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()))
          << clips[i].Name() << " and " << clips[j].Name();
    }
}

TEST(ClipSynthTest, FailureToneFallsInPitch) {
  AudioClip tone = ClipSynth().FailureTone();
  // For a 0.8 s tone the windows are 0 to 0.2 s and 0.6 to 0.8 s. A factor above 2 means a fall of
  // more than an octave.
  double quarter = tone.Length() / 4.0;
  double first = CrossingRate(tone, 0.0, quarter);
  double last = CrossingRate(tone, 3.0 * quarter, 4.0 * quarter);
  EXPECT_GT(first, 2.0 * last);
}

TEST(ClipSynthTest, VictoryJingleEndsHigherThanItStarts) {
  AudioClip jingle = ClipSynth().VictoryJingle();
  // A start below 0.75 of the end means that the end is more than a third higher. The windows are
  // fixed times, so a change to the jingle's note lengths may need new ones.
  EXPECT_LT(CrossingRate(jingle, 0.0, 0.1), 0.75 * CrossingRate(jingle, 0.35, 0.6));
}

TEST(ClipSynthTest, BoardingPopRisesInPitch) {
  AudioClip pop = ClipSynth().BoardingPop();
  double half = pop.Length() / 2.0;
  EXPECT_LT(CrossingRate(pop, 0.0, half), CrossingRate(pop, half, 2.0 * half));
}

TEST(ClipSynthTest, OtherSampleRateKeepsTheDurations) {
  std::vector<AudioClip> full = ClipSynth(44100).All();
  std::vector<AudioClip> low = ClipSynth(22050).All();
  for (std::size_t i = 0; i < full.size(); ++i) {
    EXPECT_EQ(low[i].SampleRate(), 22050);
    // Lengths are whole numbers of samples, so they differ slightly between rates. 1 ms is about
    // 22 samples at 22050 Hz, ample for rounding.
    EXPECT_NEAR(low[i].Length(), full[i].Length(), 1e-3f) << full[i].Name();
  }
}

}  // namespace
}  // namespace curbside
