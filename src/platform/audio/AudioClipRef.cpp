/*
 * Turns a stored clip name into the audio system's current clip on each call, caching nothing.
 */
#include "platform/audio/AudioClipRef.h"

#include "platform/audio/AudioSystem.h"

namespace curbside {

std::shared_ptr<const AudioClip> AudioClipRef::Resolve(const AudioSystem& audio) const {
  if (name.empty()) return nullptr;
  return audio.FindClip(name);
}

}  // namespace curbside
