#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace curbside {

class AudioSystem;

// A clip field: in data it is the clip's name ("ItemPickUp"). It is looked up each time it is
// used, so a component never holds a clip the audio system has dropped or replaced.
struct AudioClipRef {
  std::string name;  // empty: no clip

  // The named clip, shared with the system; null when the name is empty or names no clip.
  std::shared_ptr<const AudioClip> Resolve(const AudioSystem& audio) const;
};

}  // namespace curbside
