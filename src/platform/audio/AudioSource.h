#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/data/FieldTable.h"
#include "platform/scene/Component.h"

namespace curbside {

// A sound emitter on a scene object. It plays clips once each, through the engine's audio
// system, so the mixer's "FXVolume" applies; the back end keeps the record of what played.
class AudioSource : public Component {
 public:
  float Pitch = 1.0f;   // playback-rate factor for the next plays. [Limit: > 0, finite]
  float Volume = 1.0f;  // linear gain for the next plays. [Limit: clamped to 0..1]

  static void Describe(FieldTable<AudioSource>& t);

  // Starts `clip` once at Pitch and Volume, on top of whatever this source already plays.
  // False, and nothing plays, for an empty clip or a bad Pitch, or when the device refuses.
  bool PlayOneShot(const AudioClip& clip);
  // Same for a clip field; false as well when it names no clip.
  bool PlayOneShot(const AudioClipRef& clip);
};

}  // namespace curbside
