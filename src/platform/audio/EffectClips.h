#pragma once
#include <string_view>

namespace curbside {

class AudioSystem;

// The game's effect clips under the names the scene data gives them. The sounds are
// ClipSynth's; only the names are the game's.
class EffectClips {
 public:
  static constexpr std::string_view ItemPickUp = "ItemPickUp";  // ClipSynth::PickUpClick
  static constexpr std::string_view ItemDrop = "ItemDrop";      // ClipSynth::BoardingPop
  static constexpr std::string_view MatchMade = "MatchMade";    // ClipSynth::Match
  static constexpr std::string_view Victory = "Victory";        // ClipSynth::VictoryJingle
  static constexpr std::string_view Failure = "Failure";        // ClipSynth::FailureTone
  static constexpr std::string_view Refused = "Refused";        // ClipSynth::RefusedBuzz
  static constexpr std::string_view Horn = "Horn";              // ClipSynth::Horn
  static constexpr std::string_view CountTick = "CountTick";    // ClipSynth::CountTick
  static constexpr std::string_view Chime = "Chime";            // ClipSynth::Chime

  static constexpr int SampleRate = 44100;  // Hz

  // Adds the clips to `audio`; a name already taken keeps its clip. Any audio system the
  // application installs in place of the engine's default needs this call too.
  static void AddTo(AudioSystem& audio);
};

}  // namespace curbside
