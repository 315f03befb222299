#include "platform/engine/Time.h"

namespace curbside {

void Time::BeginFrame(double unscaledDelta) {
  if (unscaledDelta < 0.0) unscaledDelta = 0.0;
  ++frameCount_;
  unscaledDeltaTime_ = unscaledDelta;
  deltaTime_ = unscaledDelta * timeScale_;
  unscaledTime_ += unscaledDelta;
  time_ += deltaTime_;
  // Exponential moving average over roughly the last ten frames.
  smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.1;
}

}  // namespace curbside
