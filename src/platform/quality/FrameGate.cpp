/*
 * Takes or skips each offered frame by comparing its time with a deadline that advances by one
 * target period.
 */
#include "platform/quality/FrameGate.h"

#include <algorithm>

namespace curbside {

std::optional<double> FrameGate::Offer(double now, int targetFramesPerSecond) {
  const double period = targetFramesPerSecond > 0 ? 1.0 / targetFramesPerSecond : 0.0;
  if (!last_) {
    last_ = now;
    deadline_ = now + period;
    return period > 0.0 ? period : 1.0 / 60.0;
  }
  // At 30 frames per second the slack is 4 ms; at 120 it is a quarter period, about 2.1 ms.
  if (now < deadline_ - std::min(kEarlySeconds, period * 0.25)) return std::nullopt;
  const double elapsed = now - *last_;
  last_ = now;
  deadline_ += period;
  if (deadline_ <= now) deadline_ = now + period;  // a whole period missed: start again from here
  return std::clamp(elapsed, 0.0, kMaxFrameSeconds);
}

}  // namespace curbside
