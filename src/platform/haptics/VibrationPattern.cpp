/*
 * Flattens two-motor steps into alternating on and off times, using the list's length to tell
 * which kind comes next.
 */
#include "platform/haptics/VibrationPattern.h"

#include <algorithm>
#include <cmath>

#include "platform/haptics/RumbleSequencer.h"

namespace curbside {

namespace {

constexpr float kFeltStrength = 1.0f / 3.0f;

}  // namespace

std::vector<int> VibrationPattern(HapticPreset preset, float level) {
  if (!std::isfinite(level)) level = 1.0f;
  level = std::clamp(level, 0.0f, 1.0f);
  std::vector<int> pattern;  // even indices vibrate, odd ones pause
  for (const RumbleSequencer::Step& step : RumbleSequencer::PatternFor(preset)) {
    if (step.durationMs <= 0) continue;
    // The stronger motor decides: Success at level 0.5 gives 0.3, 0 and 0.5, leaving only {110}.
    const bool on = std::max(step.low, step.high) * level >= kFeltStrength;
    const bool wantOnSlot = pattern.size() % 2 == 0;
    if (pattern.empty() && !on) continue;  // a pattern starts by vibrating
    if (on == wantOnSlot || pattern.empty()) {
      pattern.push_back(step.durationMs);
    } else {
      pattern.back() += step.durationMs;
    }
  }
  // Failure at level 0.5 builds {90, 60, 90, 220} and drops the 220.
  if (pattern.size() % 2 == 0 && !pattern.empty()) pattern.pop_back();  // no trailing pause
  return pattern;
}

}  // namespace curbside
