#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <array>

namespace curbside {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// One voice: a partial series whose fundamental glides exponentially from `from` to `to` Hz,
// with a short attack and an exponential decay.
struct Voice {
  double start = 0.0;     // s
  double duration = 0.1;  // s
  double from = 440.0;    // Hz
  double to = 440.0;      // Hz
  double amplitude = 1.0;
  double attack = 0.002;  // s
  double decay = 0.05;    // s, time constant
  std::array<double, 5> partials = {1.0};  // amplitude of harmonic 1, 2, 3, ...
};

class Buffer {
 public:
  Buffer(int rate, double seconds)
      : rate_(rate), samples_(static_cast<std::size_t>(std::ceil(seconds * rate)), 0.0f) {}

  void Add(const Voice& v) {
    std::size_t first = Index(v.start);
    std::size_t last = std::min(samples_.size(), Index(v.start + v.duration));
    double phase = 0.0;
    double glide = std::log(v.to / v.from);
    for (std::size_t i = first; i < last; ++i) {
      double t = static_cast<double>(i - first) / rate_;
      // Integrating the frequency keeps the glide free of phase jumps.
      phase += kTwoPi * v.from * std::exp(glide * t / v.duration) / rate_;
      double env = std::min(1.0, t / v.attack) * std::exp(-t / v.decay);
      double s = 0.0;
      for (std::size_t h = 0; h < v.partials.size(); ++h)
        if (v.partials[h] != 0.0) s += v.partials[h] * std::sin(phase * static_cast<double>(h + 1));
      samples_[i] += static_cast<float>(v.amplitude * env * s);
    }
  }

  // Decaying noise burst; xorshift32 with a fixed seed, so the burst is the same every run.
  void AddNoise(double seconds, double amplitude, double decay) {
    std::uint32_t state = 0x9E3779B9u;
    std::size_t last = std::min(samples_.size(), Index(seconds));
    for (std::size_t i = 0; i < last; ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      double white = static_cast<double>(state) / 2147483648.0 - 1.0;
      double t = static_cast<double>(i) / rate_;
      samples_[i] += static_cast<float>(amplitude * white * std::exp(-t / decay));
    }
  }

  // Scales to the given peak and fades the last 5 ms, so no clip ends on a step.
  AudioClip Finish(std::string_view name, float peak) {
    std::size_t fade = std::min(samples_.size(), Index(0.005));
    for (std::size_t i = 0; i < fade; ++i) samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / fade;
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0.0f)
      for (float& s : samples_) s *= peak / loudest;
    return AudioClip(std::string(name), std::move(samples_), rate_);
  }

 private:
  std::size_t Index(double seconds) const { return static_cast<std::size_t>(std::lround(seconds * rate_)); }

  int rate_;
  std::vector<float> samples_;
};

}  // namespace

ClipSynth::ClipSynth(int sampleRate) : sampleRate_(sampleRate) { assert(sampleRate_ > 0); }

AudioClip ClipSynth::PickUpClick() const {
  Buffer b(sampleRate_, 0.035);
  b.AddNoise(0.035, 0.6, 0.003);
  b.Add({.duration = 0.035, .from = 2400, .to = 1900, .amplitude = 0.8, .attack = 0.0005, .decay = 0.006});
  return b.Finish(PickUpClickName, 0.7f);
}

AudioClip ClipSynth::BoardingPop() const {
  Buffer b(sampleRate_, 0.09);
  b.Add({.duration = 0.09, .from = 320, .to = 760, .attack = 0.002, .decay = 0.025, .partials = {1.0, 0.25}});
  return b.Finish(BoardingPopName, 0.75f);
}

AudioClip ClipSynth::Match() const {
  Buffer b(sampleRate_, 0.35);
  b.Add({.duration = 0.25, .from = 880, .to = 880, .decay = 0.07, .partials = {1.0, 0.3, 0.1}});
  b.Add({.start = 0.07, .duration = 0.28, .from = 1318.5, .to = 1318.5, .decay = 0.09, .partials = {1.0, 0.3, 0.1}});
  return b.Finish(MatchName, 0.7f);
}

AudioClip ClipSynth::VictoryJingle() const {
  // C5 E5 G5 C6, the last note held; odd partials give it a brighter, toy-like colour.
  Buffer b(sampleRate_, 0.8);
  const double notes[] = {523.25, 659.26, 783.99, 1046.5};
  for (int n = 0; n < 4; ++n) {
    bool last = n == 3;
    b.Add({.start = 0.11 * n, .duration = last ? 0.47 : 0.13, .from = notes[n], .to = notes[n],
           .attack = 0.004, .decay = last ? 0.2 : 0.08, .partials = {1.0, 0.0, 0.25, 0.0, 0.1}});
  }
  return b.Finish(VictoryJingleName, 0.75f);
}

AudioClip ClipSynth::FailureTone() const {
  // Two octaves down; the near-triangle partials keep it soft at the bottom of the slide.
  Buffer b(sampleRate_, 0.75);
  b.Add({.duration = 0.75, .from = 440, .to = 110, .attack = 0.005, .decay = 0.5,
         .partials = {1.0, 0.0, -1.0 / 9.0, 0.0, 1.0 / 25.0}});
  return b.Finish(FailureToneName, 0.7f);
}

AudioClip ClipSynth::RefusedBuzz() const {
  // Odd partials make it buzz; short and low, so it says "no" without alarming.
  Buffer b(sampleRate_, 0.16);
  b.Add({.duration = 0.07, .from = 196, .to = 190, .attack = 0.003, .decay = 0.05, .partials = {1.0, 0.0, 0.33, 0.0, 0.2}});
  b.Add({.start = 0.08, .duration = 0.08, .from = 165, .to = 155, .attack = 0.003, .decay = 0.05,
         .partials = {1.0, 0.0, 0.33, 0.0, 0.2}});
  return b.Finish(RefusedBuzzName, 0.6f);
}

AudioClip ClipSynth::Horn() const {
  // Two reedy notes a major third apart sounding together, twice: "beep-beep".
  Buffer b(sampleRate_, 0.4);
  for (double start : {0.0, 0.2}) {
    for (double note : {392.0, 493.9})
      b.Add({.start = start, .duration = 0.16, .from = note, .to = note, .amplitude = 0.5, .attack = 0.008,
             .decay = 0.4, .partials = {1.0, 0.5, 0.35, 0.2, 0.1}});
  }
  return b.Finish(HornName, 0.6f);
}

AudioClip ClipSynth::CountTick() const {
  // A short knock with a pitched body: it reads as a count, and steps of pitch stay audible.
  Buffer b(sampleRate_, 0.045);
  b.AddNoise(0.01, 0.25, 0.002);
  b.Add({.duration = 0.045, .from = 1320, .to = 1250, .attack = 0.001, .decay = 0.014, .partials = {1.0, 0.0, 0.2}});
  return b.Finish(CountTickName, 0.65f);
}

AudioClip ClipSynth::Chime() const {
  // G6 and C7 struck together, a D7 a moment later; thin upper partials and a long ring.
  Buffer b(sampleRate_, 0.9);
  b.Add({.duration = 0.9, .from = 1568.0, .to = 1568.0, .amplitude = 0.6, .attack = 0.002, .decay = 0.3,
         .partials = {1.0, 0.35, 0.0, 0.12}});
  b.Add({.duration = 0.9, .from = 2093.0, .to = 2093.0, .amplitude = 0.5, .attack = 0.002, .decay = 0.35,
         .partials = {1.0, 0.25, 0.0, 0.08}});
  b.Add({.start = 0.06, .duration = 0.84, .from = 2349.3, .to = 2349.3, .amplitude = 0.45, .attack = 0.002,
         .decay = 0.3, .partials = {1.0, 0.2}});
  return b.Finish(ChimeName, 0.7f);
}

std::vector<AudioClip> ClipSynth::All() const {
  return {PickUpClick(), BoardingPop(), Match(), VictoryJingle(), FailureTone(), RefusedBuzz(), Horn(),
          CountTick(), Chime()};
}

}  // namespace curbside
