#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace curbside {

// Synthesises the game's effect clips at start, so no sound file ships with the game. Pure
// arithmetic and a fixed-seed noise generator: the same sample rate gives the same samples.
class ClipSynth {
 public:
  static constexpr std::string_view PickUpClickName = "pickup_click";
  static constexpr std::string_view BoardingPopName = "boarding_pop";
  static constexpr std::string_view MatchName = "match";
  static constexpr std::string_view VictoryJingleName = "victory_jingle";
  static constexpr std::string_view FailureToneName = "failure_tone";
  static constexpr std::string_view RefusedBuzzName = "refused_buzz";
  static constexpr std::string_view HornName = "horn";
  static constexpr std::string_view CountTickName = "count_tick";
  static constexpr std::string_view ChimeName = "chime";

  // sampleRate: Hz, > 0.
  explicit ClipSynth(int sampleRate = 44100);

  AudioClip PickUpClick() const;    // about 35 ms: a tick of noise over a bright partial
  AudioClip BoardingPop() const;    // about 90 ms: a rising blip; callers raise its pitch per passenger
  AudioClip Match() const;          // about 0.35 s: two bell notes a fifth apart
  AudioClip VictoryJingle() const;  // about 0.8 s: a rising major arpeggio
  AudioClip FailureTone() const;    // about 0.75 s: a tone sliding down two octaves
  AudioClip RefusedBuzz() const;    // about 0.16 s: two low, buzzy notes, the second lower ("uh-uh")
  AudioClip Horn() const;           // about 0.4 s: a friendly two-note honk, a full bus leaving
  AudioClip CountTick() const;      // about 45 ms: a dry wooden tick; callers raise its pitch per step
  AudioClip Chime() const;          // about 0.9 s: a bright bell chord that rings out

  std::vector<AudioClip> All() const;  // every clip, in the order above

 private:
  int sampleRate_;
};

}  // namespace curbside
