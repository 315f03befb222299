/*
 * Checks requests before passing them to the back end's virtual hooks, and keeps the gain, clock
 * and play history that every back end shares.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

namespace curbside {

AudioBackend::AudioBackend(std::size_t historyLimit) : historyLimit_(historyLimit) {}

bool AudioBackend::Play(const AudioClip& clip, float pitch, float gain) {
  if (clip.Empty() || !std::isfinite(pitch) || pitch <= 0.0f || !std::isfinite(gain)) return false;
  gain = std::clamp(gain, 0.0f, 1.0f);
  // Recording waits for a successful start, so refused sounds never enter the history.
  if (!Start(clip, pitch, gain)) return false;
  Record(clip, pitch, gain);
  return true;
}

void AudioBackend::SetOutputGain(float gain) {
  if (!std::isfinite(gain) || gain < 0.0f) return;
  outputGain_ = gain;
  ApplyOutputGain(gain);
}

void AudioBackend::Update(float deltaSeconds) {
  if (!(deltaSeconds >= 0.0f)) return;  // also drops NaN
  time_ += deltaSeconds;
  Advance(deltaSeconds);
}

void AudioBackend::Record(const AudioClip& clip, float pitch, float gain) {
  // The output gain is copied, so later changes do not alter old records.
  played_.push_back({clip.Name(), pitch, gain, outputGain_, time_});
  // One push per call means one pop restores the limit.
  if (historyLimit_ > 0 && played_.size() > historyLimit_) played_.pop_front();
}

}  // namespace curbside
