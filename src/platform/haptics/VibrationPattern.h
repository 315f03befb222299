#pragma once
#include <vector>

#include "platform/haptics/HapticPreset.h"

namespace curbside {

// A preset as a vibration pattern for a device with one motor and no strength control (a phone
// browser's vibrate call): milliseconds on, off, on, ... The steps of the preset's rumble pattern
// that are weaker than a third of full strength after `level` (0..1) is applied are pauses;
// neighbouring steps of the same kind merge. Empty when nothing would be felt.
std::vector<int> VibrationPattern(HapticPreset preset, float level);

}  // namespace curbside
