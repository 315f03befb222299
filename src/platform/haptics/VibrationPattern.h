#pragma once
#include <vector>

#include "platform/haptics/HapticPreset.h"

namespace curbside {

// A preset as a vibration pattern for a device with one motor and no strength control (a phone
// browser's vibrate call): milliseconds on, off, on, ... The steps of the preset's rumble pattern
// weaker than a third of full strength are pauses; neighbouring steps of the same kind merge.
// Below full `level` (0..1) the pulses are that much shorter, down to the shortest a motor makes
// felt, so a low level weakens a pattern without silencing it. Empty only at level 0.
std::vector<int> VibrationPattern(HapticPreset preset, float level);

}  // namespace curbside
