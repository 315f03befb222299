/*
 * Maps each preset to its fixed name.
 */
#include "platform/haptics/HapticPreset.h"

namespace curbside {

std::string_view HapticPresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return "Selection";
    case HapticPreset::LightImpact: return "LightImpact";
    case HapticPreset::HeavyImpact: return "HeavyImpact";
    case HapticPreset::Success: return "Success";
    case HapticPreset::Failure: return "Failure";
  }
  // Reached only by a value outside the enumerators, which reads as Selection.
  return "Selection";
}

}  // namespace curbside
