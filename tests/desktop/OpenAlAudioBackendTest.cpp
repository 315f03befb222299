/*
 * Plays sounds through OpenAlAudioBackend on a loopback device and measures the samples it
 * renders, so no speakers are needed. LoopbackAudio joins the backend to an AudioSystem: tests
 * start sounds and set volumes through the system, then pull stereo samples from the backend.
 * Peaks show loudness and silence, and sign changes show pitch. Rendering moves playback on, so
 * the order of Play, Update and Render calls matters within a test.
 */
#include "platform/desktop/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Log.h"

namespace curbside {
namespace {

constexpr int kRate = 44100;

// At 441 Hz and 44100 samples a second one cycle takes exactly 100 samples, so even a 0.1 s render
// holds about 44 cycles and reaches the full peak.
AudioClip Sine(float hz, float seconds, float amplitude) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / kRate);
  return AudioClip("sine", std::move(samples), kRate);
}

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// Sign changes of the left channel per second.
double CrossingRate(const std::vector<float>& stereo) {
  int crossings = 0;
  // Samples are interleaved left, right, so a step of two stays on the left channel. A sine
  // changes sign twice per cycle, which makes 441 Hz come out as about 882.
  for (std::size_t i = 2; i < stereo.size(); i += 2) crossings += (stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f);
  return crossings / (static_cast<double>(stereo.size() / 2) / kRate);
}

// An audio system on the loopback device, with the game's clips.
class LoopbackAudio {
 public:
  // The system takes ownership of the backend, so the raw pointer is saved before the move and
  // stays usable while the system lives. If opening fails, no system is made and Ok() is false;
  // tests must check that before using System(), Backend() or Render().
  explicit LoopbackAudio(int voices = 16) {
    auto backend = OpenAlAudioBackend::Open({.loopbackOnly = true, .loopbackRate = kRate, .voices = voices}, &error_);
    backend_ = backend.get();
    if (backend) {
      system_ = std::make_unique<AudioSystem>(std::move(backend));
      for (AudioClip& clip : ClipSynth(kRate).All()) system_->AddClip(std::move(clip));
    }
  }
  bool Ok() const { return system_ != nullptr; }
  const std::string& Error() const { return error_; }
  AudioSystem& System() { return *system_; }
  OpenAlAudioBackend& Backend() { return *backend_; }

  std::vector<float> Render(float seconds) {
    // Two floats per frame: 0.1 s gives 4410 frames and 8820 values.
    std::vector<float> stereo(2 * static_cast<std::size_t>(seconds * kRate));
    EXPECT_TRUE(backend_->RenderLoopback(stereo));
    return stereo;
  }

 private:
  std::string error_;
  OpenAlAudioBackend* backend_ = nullptr;
  std::unique_ptr<AudioSystem> system_;
};

TEST(OpenAlAudioBackendTest, ClickRendersAudibleSamplesIntoMemory) {
  LoopbackAudio audio;
  ASSERT_TRUE(audio.Ok()) << audio.Error();
  EXPECT_TRUE(audio.Backend().IsLoopback());
  EXPECT_EQ(audio.Backend().Warning(), "") << "loopback was asked for, so it is no fallback";
  EXPECT_EQ(Peak(audio.Render(0.02f)), 0.0f) << "nothing plays yet";

  ASSERT_TRUE(audio.System().Play(ClipSynth::PickUpClickName));
  // The render is longer than the 35 ms click, so the next one must find silence.
  EXPECT_GT(Peak(audio.Render(0.05f)), 0.1f);
  EXPECT_LT(Peak(audio.Render(0.05f)), 1e-4f) << "the click is over";
}

TEST(OpenAlAudioBackendTest, FxVolumeScalesTheRenderedMix) {
  struct Case {
    float db;
    float ratio;  // of the 0 dB peak
  };
  // Set by the 0 dB case, which therefore has to stay first in the list.
  float reference = 0.0f;
  // Gain is 10^(dB / 20): -6.0206 dB gives 0.5 and -20 dB gives 0.1. At -80 dB it is 0.0001, close
  // enough to silence for the tolerance below.
  for (Case c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{-80.0f, 0.0f}}) {
    // A new device for each case keeps the previous tone out of the measurement.
    LoopbackAudio audio;
    ASSERT_TRUE(audio.Ok()) << audio.Error();
    audio.System().Mixer().SetFloat(AudioMixer::FxVolume, c.db);
    ASSERT_TRUE(audio.System().Play(Sine(441.0f, 0.3f, 0.5f)));
    float peak = Peak(audio.Render(0.1f));
    if (c.db == 0.0f) reference = peak;
    ASSERT_GT(reference, 0.1f);
    EXPECT_NEAR(peak, reference * c.ratio, reference * 0.02f + 1e-5f) << c.db << " dB";
  }
}

TEST(OpenAlAudioBackendTest, FadeOfFxVolumeReachesASoundUnderWay) {
  LoopbackAudio audio;
  ASSERT_TRUE(audio.Ok()) << audio.Error();
  // The tone lasts 1 s and only 0.25 s is rendered in total, so silence at the end comes from the
  // volume and not from the tone running out.
  ASSERT_TRUE(audio.System().Play(Sine(441.0f, 1.0f, 0.5f)));
  float before = Peak(audio.Render(0.1f));
  audio.System().Mixer().SetFloat(AudioMixer::FxVolume, -80.0f);
  audio.System().Update(0.0f);
  audio.Render(0.05f);  // the listener gain ramps over a few milliseconds
  EXPECT_GT(before, 0.1f);
  EXPECT_LT(Peak(audio.Render(0.1f)), 1e-4f);
}

TEST(OpenAlAudioBackendTest, PitchRaisesTheRenderedFrequency) {
  double rates[2] = {};
  const float pitches[2] = {1.0f, 2.0f};
  for (int i = 0; i < 2; ++i) {
    LoopbackAudio audio;
    ASSERT_TRUE(audio.Ok()) << audio.Error();
    // At pitch 2 the 1 s tone is over in 0.5 s, still longer than the 0.2 s measured.
    ASSERT_TRUE(audio.System().Play(Sine(441.0f, 1.0f, 0.5f), pitches[i]));
    rates[i] = CrossingRate(audio.Render(0.2f));
  }
  EXPECT_NEAR(rates[0], 882.0, 882.0 * 0.05);
  EXPECT_NEAR(rates[1] / rates[0], 2.0, 0.1);
}

TEST(OpenAlAudioBackendTest, OverlappingPlaysMixInsteadOfCuttingEachOther) {
  float peaks[2] = {};
  for (int plays = 1; plays <= 2; ++plays) {
    LoopbackAudio audio;
    ASSERT_TRUE(audio.Ok()) << audio.Error();
    // Two copies started together are in phase, so their peaks add: 0.2 + 0.2 = 0.4, which stays
    // below full scale and is not clipped.
    AudioClip tone = Sine(441.0f, 0.5f, 0.2f);
    for (int i = 0; i < plays; ++i) ASSERT_TRUE(audio.System().Play(tone));
    peaks[plays - 1] = Peak(audio.Render(0.1f));
  }
  EXPECT_NEAR(peaks[1], 2.0f * peaks[0], 0.1f * peaks[0]);
}

TEST(OpenAlAudioBackendTest, UpdateOnLoopbackLetsSoundsEndAndFullPoolGivesWayToTheOldest) {
  LoopbackAudio audio(2);
  ASSERT_TRUE(audio.Ok()) << audio.Error();
  ASSERT_EQ(audio.Backend().VoiceCount(), 2);
  // The third play finds both voices busy and must still succeed by taking one over. Played()
  // counts all three while only two remain active.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(audio.System().Play(ClipSynth::PickUpClickName)) << i;
  EXPECT_EQ(audio.Backend().ActiveVoices(), 2);
  EXPECT_EQ(audio.Backend().Played().size(), 3u);
  // No samples are rendered here; on loopback, Update itself has to move playback past the end of
  // the clicks.
  audio.System().Update(0.1f);
  EXPECT_EQ(audio.Backend().ActiveVoices(), 0) << "the clicks are 35 ms long";
}

TEST(OpenAlAudioBackendTest, MissingDeviceFallsBackToLoopbackWithOneWarning) {
  ScopedLogCapture log;
  std::string error;
  // Loopback is not requested, only a device name that should not exist, so opening must succeed
  // by falling back.
  auto backend = OpenAlAudioBackend::Open({.deviceName = "curbside-no-such-device"}, &error);
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_TRUE(backend->IsLoopback());
  EXPECT_NE(backend->Warning().find("curbside-no-such-device"), std::string::npos) << backend->Warning();
  ASSERT_EQ(log->Entries().size(), 1u);
  EXPECT_EQ(log->Entries()[0].level, LogLevel::Warning);
  EXPECT_EQ(log->Entries()[0].text, backend->Warning());

  // Play goes on, silently.
  EXPECT_TRUE(backend->Play(ClipSynth().PickUpClick(), 1.0f, 1.0f));
  backend->Update(0.1f);
  // Still one entry: playing and updating on the fallback device must not repeat the warning.
  EXPECT_EQ(log->Entries().size(), 1u);
}

}  // namespace
}  // namespace curbside
