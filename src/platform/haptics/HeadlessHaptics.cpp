/*
 * Simulates a haptics device by logging each request with its outcome, judged from the state and
 * capabilities at that moment.
 */
#include "platform/haptics/HeadlessHaptics.h"

namespace curbside {

bool HeadlessHaptics::Initialise() {
  // Counts repeated calls too.
  ++initialiseCount_;
  initialised_ = true;
  return true;
}

void HeadlessHaptics::Release() {
  ++releaseCount_;
  initialised_ = false;
}

void HeadlessHaptics::Play(HapticPreset preset) {
  bool played = CanPlayPresets() && capabilities_.deviceSupported;
  // Dropped requests are recorded as well, with the pattern they would have used.
  requests_.push_back({false, preset, PatternFor(preset), played, OutputLevel()});
}

void HeadlessHaptics::DefaultVibration() {
  bool played = initialised_ && capabilities_.deviceSupported;
  // The preset fields are placeholders here.
  requests_.push_back({true, HapticPreset::Selection, HapticPreset::Selection, played, 1.0f});
}

std::vector<HapticPreset> HeadlessHaptics::PlayedPatterns() const {
  std::vector<HapticPreset> patterns;
  for (const Record& r : requests_)
    if (r.played && !r.defaultVibration) patterns.push_back(r.pattern);
  return patterns;
}

}  // namespace curbside
