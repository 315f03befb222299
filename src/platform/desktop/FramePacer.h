#pragma once
#include <chrono>

namespace curbside {

// Holds the window to a target frame rate by sleeping, since a swap interval is only a request:
// some drivers (Mesa under Xvfb among them) return at once. Deadlines advance by whole frame
// periods, so the rate does not drift; after a stall the schedule restarts from now instead of
// rushing frames to catch up. It also measures the real time between frames.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kMaxFrameSeconds = 0.1;  // longest frame time handed to the game

  // Frames per second; 0 or less means no cap. Default 60.
  void SetTargetFrameRate(int framesPerSecond);
  int TargetFrameRate() const { return targetFrameRate_; }

  // Sleeps until the next frame is due, then returns the seconds since the previous call,
  // clamped to 0..kMaxFrameSeconds (the first call returns one frame period, or 1/60 s uncapped).
  double WaitForNextFrame();

  // The deadline after `previous` for frames of `period`, given that it is `now`: the next
  // period boundary, or now itself when a whole period or more has been missed.
  static Clock::time_point NextDeadline(Clock::time_point previous, Clock::time_point now, Clock::duration period);

 private:
  Clock::duration Period() const;

  int targetFrameRate_ = 60;
  bool started_ = false;
  Clock::time_point deadline_{};
  Clock::time_point lastFrame_{};
};

}  // namespace curbside
