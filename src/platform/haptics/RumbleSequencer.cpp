#include "platform/haptics/RumbleSequencer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace curbside {

namespace {

using Step = RumbleSequencer::Step;

// Short and light for taps, long and low for impacts; the two outcomes are rhythms a player
// tells apart without looking: two rising pulses for success, three falling ones for failure.
constexpr std::array<Step, 1> kSelection = {{{0.0f, 0.35f, 25}}};
constexpr std::array<Step, 1> kLight = {{{0.25f, 0.55f, 45}}};
constexpr std::array<Step, 1> kHeavy = {{{1.0f, 0.7f, 90}}};
constexpr std::array<Step, 3> kSuccess = {{{0.3f, 0.6f, 60}, {0.0f, 0.0f, 70}, {0.6f, 1.0f, 110}}};
constexpr std::array<Step, 5> kFailure = {
    {{0.9f, 0.5f, 90}, {0.0f, 0.0f, 60}, {0.7f, 0.35f, 90}, {0.0f, 0.0f, 60}, {0.5f, 0.2f, 160}}};

}  // namespace

std::span<const Step> RumbleSequencer::PatternFor(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return kSelection;
    case HapticPreset::LightImpact: return kLight;
    case HapticPreset::HeavyImpact: return kHeavy;
    case HapticPreset::Success: return kSuccess;
    case HapticPreset::Failure: return kFailure;
  }
  return kSelection;
}

int RumbleSequencer::TotalMs(HapticPreset preset) {
  int total = 0;
  for (const Step& s : PatternFor(preset)) total += s.durationMs;
  return total;
}

RumbleSequencer::Step RumbleSequencer::Start(HapticPreset preset, float level) {
  pattern_ = PatternFor(preset);
  level_ = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
  index_ = 0;
  elapsedMs_ = 0.0;
  playing_ = true;
  return Scaled(pattern_[0], pattern_[0].durationMs);
}

std::optional<RumbleSequencer::Step> RumbleSequencer::Advance(float deltaSeconds) {
  if (!playing_ || !(deltaSeconds > 0.0f)) return std::nullopt;
  elapsedMs_ += deltaSeconds * 1000.0;
  // Find the step that holds the new time; a long frame may skip whole steps.
  double stepEnd = 0.0;
  std::size_t index = 0;
  for (; index < pattern_.size(); ++index) {
    stepEnd += pattern_[index].durationMs;
    if (elapsedMs_ < stepEnd) break;
  }
  if (index == pattern_.size()) {
    playing_ = false;
    return std::nullopt;
  }
  if (index == index_) return std::nullopt;
  index_ = index;
  return Scaled(pattern_[index], static_cast<int>(std::lround(stepEnd - elapsedMs_)));
}

RumbleSequencer::Step RumbleSequencer::Scaled(const Step& step, int remainingMs) const {
  return {step.low * level_, step.high * level_, remainingMs};
}

}  // namespace curbside
