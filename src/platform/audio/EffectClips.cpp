#include "platform/audio/EffectClips.h"

#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"

namespace curbside {

namespace {

AudioClip Renamed(const AudioClip& clip, std::string_view name) {
  return AudioClip(std::string(name), std::vector<float>(clip.Samples().begin(), clip.Samples().end()),
                   clip.SampleRate());
}

// Synthesised once per process: every engine (one per test) gets copies, which also share one
// identity, so a back end keeps one device buffer per clip.
const std::vector<AudioClip>& Clips() {
  static const std::vector<AudioClip> clips = [] {
    ClipSynth synth(EffectClips::SampleRate);
    return std::vector<AudioClip>{Renamed(synth.PickUpClick(), EffectClips::ItemPickUp),
                                  Renamed(synth.BoardingPop(), EffectClips::ItemDrop),
                                  Renamed(synth.Match(), EffectClips::MatchMade),
                                  Renamed(synth.VictoryJingle(), EffectClips::Victory),
                                  Renamed(synth.FailureTone(), EffectClips::Failure),
                                  Renamed(synth.RefusedBuzz(), EffectClips::Refused),
                                  Renamed(synth.Horn(), EffectClips::Horn),
                                  Renamed(synth.CountTick(), EffectClips::CountTick),
                                  Renamed(synth.Chime(), EffectClips::Chime)};
  }();
  return clips;
}

}  // namespace

void EffectClips::AddTo(AudioSystem& audio) {
  for (const AudioClip& clip : Clips()) audio.AddClip(clip);
}

}  // namespace curbside
