/*
 * Counts plays by scanning the whole history for an exact clip name on each call.
 */
#include "platform/audio/HeadlessAudioBackend.h"

#include <algorithm>

namespace curbside {

int HeadlessAudioBackend::CountOf(std::string_view clip) const {
  return static_cast<int>(
      std::count_if(Played().begin(), Played().end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

}  // namespace curbside
