/*
 * Holds the quality choices and keeps the level in range; a pin blocks later SetLevel calls, and
 * shader names pass once through a queue that its reader empties.
 */
#include "platform/quality/QualitySettings.h"

#include <algorithm>

#include "platform/quality/ShaderVariantCollection.h"

namespace curbside {

QualitySettings::QualitySettings()
    : levels_{
          // Weak phones: no multisampling, no shadows, three quarters of the pixels.
          {"Low", 0, true, 0.75f},
          {"Default", 4, false, 1.0f},
      } {}

int QualitySettings::ClampedLevel(int index) const {
  return std::clamp(index, 0, static_cast<int>(levels_.size()) - 1);
}

void QualitySettings::SetLevel(int index) {
  if (!pinned_) level_ = ClampedLevel(index);
}

void QualitySettings::Pin(int index) {
  level_ = ClampedLevel(index);
  pinned_ = true;
}

void QualitySettings::WarmUp(const ShaderVariantCollection& collection) {
  for (const std::string& shader : collection.Shaders) {
    // Checked against the full history, not the queue, so a name already taken is not queued
    // again.
    if (std::find(warmedUp_.begin(), warmedUp_.end(), shader) != warmedUp_.end()) continue;
    warmedUp_.push_back(shader);
    pendingWarmUp_.push_back(shader);
  }
}

std::vector<std::string> QualitySettings::TakeShadersToWarmUp() {
  std::vector<std::string> taken;
  taken.swap(pendingWarmUp_);
  return taken;
}

float QualitySettings::DeviceSmoothFrameSeconds(float measuredSeconds, float timeScale) const {
  // With 0.016 measured, 0.05 simulated and a time scale of 0.5, the result is 0.025.
  return std::max(measuredSeconds, simulatedFrameSeconds_ * timeScale);
}

}  // namespace curbside
