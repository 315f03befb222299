#pragma once
#include <string_view>

#include "platform/audio/AudioBackend.h"

namespace curbside {

// No device: every valid request "plays" and is kept in the history, with no limit, so tests
// can read each clip name, pitch, gain and time.
class HeadlessAudioBackend final : public AudioBackend {
 public:
  HeadlessAudioBackend() : AudioBackend(0) {}

  // How many plays of the clip with that name are in the history.
  int CountOf(std::string_view clip) const;

 protected:
  bool Start(const AudioClip&, float, float) override { return true; }
  void ApplyOutputGain(float) override {}
  void Advance(float) override {}
};

}  // namespace curbside
