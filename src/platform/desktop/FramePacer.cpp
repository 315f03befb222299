/*
 * Paces a loop by sleeping until a deadline kept between calls, and reports the measured time
 * since the previous call. The first call only sets both clocks; later ones advance the deadline,
 * sleep, then measure, so the sleep counts in the result.
 */
#include "platform/desktop/FramePacer.h"

#include <algorithm>
#include <thread>

namespace curbside {

void FramePacer::SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = std::max(framesPerSecond, 0); }

FramePacer::Clock::duration FramePacer::Period() const {
  if (targetFrameRate_ <= 0) return Clock::duration::zero();
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate_));
}

FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point previous, Clock::time_point now,
                                                       Clock::duration period) {
  // With a 10 ms period and previous at 0, now at 15 ms gives 10, already past, so the sleep
  // returns at once; now at 20 ms restarts the schedule at 20.
  const Clock::time_point next = previous + period;
  return next + period <= now ? now : next;
}

double FramePacer::WaitForNextFrame() {
  const Clock::duration period = Period();
  if (!started_) {
    started_ = true;
    lastFrame_ = deadline_ = Clock::now();
    return period > Clock::duration::zero() ? std::chrono::duration<double>(period).count() : 1.0 / 60.0;
  }
  if (period > Clock::duration::zero()) {
    deadline_ = NextDeadline(deadline_, Clock::now(), period);
    std::this_thread::sleep_until(deadline_);
  }
  const Clock::time_point now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - lastFrame_).count();
  lastFrame_ = now;
  return std::clamp(seconds, 0.0, kMaxFrameSeconds);
}

}  // namespace curbside
