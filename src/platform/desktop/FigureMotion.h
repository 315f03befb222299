#pragma once
#include <glm/mat4x4.hpp>

namespace curbside {

// The procedural motion an Animator's flags ask for, as a transform in the animated object's own
// space (applied before its world transform): "Walk" bobs the figure up on every step and sways
// it from side to side, "Sit" lowers it onto a seat, "Down" presses it a little towards the ground.
class FigureMotion {
 public:
  struct Flags {
    bool walk = false;
    bool sit = false;
    bool down = false;
  };

  static constexpr float kStepsPerSecond = 2.2f;
  static constexpr float kStepBob = 0.06f;     // world units, the height of each step
  static constexpr float kSwayDegrees = 6.0f;  // side-to-side lean while walking
  static constexpr float kSitDrop = 0.26f;     // world units
  static constexpr float kDownDrop = 0.08f;    // world units

  // seconds: scaled game time, so a paused game freezes the walk. phase: radians, spreads the
  // figures' steps so a crowd does not march in step.
  static glm::mat4 Offset(Flags flags, float seconds, float phase);
};

}  // namespace curbside
