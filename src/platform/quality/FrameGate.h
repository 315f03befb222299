#pragma once
#include <optional>

namespace curbside {

// Picks which display frames the game runs on when the display sets the pace (a browser's
// animation frames at 60, 90 or 120 Hz) and the quality settings ask for a target frame rate.
// Deadlines advance by whole target periods, so the rate does not drift: 30 on a 60 Hz display
// takes every other frame, 60 on 120 Hz every other one, 60 on 90 Hz two frames of three. After
// a stall the schedule restarts from the frame that ended it.
class FrameGate {
 public:
  static constexpr double kMaxFrameSeconds = 0.1;  // longest frame time handed to the game
  // How early a display frame may come and still meet its deadline (frames jitter), seconds;
  // at most a quarter of the target period.
  static constexpr double kEarlySeconds = 0.004;

  // A display frame at `now` (seconds, increasing). Returns the seconds since the last frame
  // taken (clamped to kMaxFrameSeconds; one target period for the first), or nothing when this
  // frame is skipped. `targetFramesPerSecond` <= 0 takes every frame.
  std::optional<double> Offer(double now, int targetFramesPerSecond);

 private:
  std::optional<double> last_;  // the last frame taken
  double deadline_ = 0.0;         // the next one is due then
};

}  // namespace curbside
