#include "platform/haptics/VibrationPattern.h"

#include <algorithm>
#include <cmath>

#include "platform/haptics/RumbleSequencer.h"

namespace curbside {

namespace {

// A step of the rumble pattern this strong vibrates; a weaker one is a pause.
constexpr float kFeltStrength = 1.0f / 3.0f;
// [Units: ms] the shortest pulse a phone's motor still makes felt.
constexpr int kShortestPulseMs = 20;

int Shortened(int durationMs, float level) {
  const int scaled = static_cast<int>(std::lround(static_cast<float>(durationMs) * level));
  return std::min(durationMs, std::max(scaled, kShortestPulseMs));
}

}  // namespace

std::vector<int> VibrationPattern(HapticPreset preset, float level) {
  if (!std::isfinite(level)) level = 1.0f;
  level = std::clamp(level, 0.0f, 1.0f);
  if (level <= 0.0f) return {};
  std::vector<int> pattern;  // even indices vibrate, odd ones pause
  for (const RumbleSequencer::Step& step : RumbleSequencer::PatternFor(preset)) {
    if (step.durationMs <= 0) continue;
    const bool on = std::max(step.low, step.high) >= kFeltStrength;
    if (pattern.empty() && !on) continue;  // a pattern starts by vibrating
    const int ms = on ? Shortened(step.durationMs, level) : step.durationMs;
    if (on == (pattern.size() % 2 == 0)) {
      pattern.push_back(ms);
    } else {
      pattern.back() += ms;
    }
  }
  if (pattern.size() % 2 == 0 && !pattern.empty()) pattern.pop_back();  // no trailing pause
  return pattern;
}

}  // namespace curbside
