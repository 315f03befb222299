/*
 * Sends one-shot plays to the engine's audio system with the Pitch and Volume set at that moment;
 * a clip field is resolved first, and the local shared pointer keeps that clip alive during the
 * call.
 */
#include "platform/audio/AudioSource.h"

#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

void AudioSource::Describe(FieldTable<AudioSource>& t) {
  t.Field("Pitch", &AudioSource::Pitch).Field("Volume", &AudioSource::Volume);
}

bool AudioSource::PlayOneShot(const AudioClip& clip) { return engine().audio().Play(clip, Pitch, Volume); }

bool AudioSource::PlayOneShot(const AudioClipRef& clip) {
  auto resolved = clip.Resolve(engine().audio());
  return resolved && PlayOneShot(*resolved);
}

}  // namespace curbside
