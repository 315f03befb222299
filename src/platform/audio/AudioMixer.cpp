/*
 * Keeps float parameters by name and turns one of them, a level in dB, into the linear output
 * gain. SetFloat changes only names that the constructor or Expose put there. Both setters refuse
 * infinities and NaN, so OutputGain works on a finite level.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace curbside {

AudioMixer::AudioMixer() { parameters_.emplace(std::string(FxVolume), 0.0f); }

bool AudioMixer::Expose(std::string name, float value) {
  if (!std::isfinite(value)) return false;
  return parameters_.emplace(std::move(name), value).second;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  value = it->second;
  return true;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  auto it = parameters_.find(name);
  if (it == parameters_.end() || !std::isfinite(value)) return false;
  it->second = value;
  return true;
}

float AudioMixer::OutputGain() const {
  float db = 0.0f;
  GetFloat(FxVolume, db);
  // -20 dB gives 0.1, but -80 dB would still give 0.0001, so silence needs its own case.
  return db <= SilenceDb ? 0.0f : DbToGain(db);
}

float AudioMixer::DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

float AudioMixer::GainToDb(float gain) { return 20.0f * std::log10(std::max(gain, 0.0001f)); }

}  // namespace curbside
