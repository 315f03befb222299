/*
 * Keeps the output level in range and applies the fallback rule.
 */
#include "platform/haptics/HapticsBackend.h"

#include <algorithm>
#include <cmath>

namespace curbside {

void HapticsBackend::SetOutputLevel(float level) {
  // Clamping would let NaN through.
  if (std::isnan(level)) return;
  level_ = std::clamp(level, 0.0f, 1.0f);
}

HapticPreset HapticsBackend::PatternFor(HapticPreset requested) const {
  if (!MeetsAdvancedRequirements() && fallback_) return *fallback_;
  return requested;
}

}  // namespace curbside
