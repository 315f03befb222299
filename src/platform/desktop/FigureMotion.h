#pragma once
#include <glm/mat4x4.hpp>

namespace curbside {

// The procedural motion an Animator's flags ask for, as a transform in the animated object's own
// space (applied before its world transform): "Walk" lifts the figure as its legs pass each other
// and sways it from foot to foot, "Sit" lowers it onto a seat, "Down" presses it a little towards
// the ground. The legs and arms themselves are posed by MeshPose from the same step phase.
class FigureMotion {
 public:
  struct Flags {
    bool walk = false;
    bool sit = false;
    bool down = false;
  };

  static constexpr float kStepBob = 0.05f;     // world units, the lift of each step
  static constexpr float kSwayDegrees = 5.0f;  // side-to-side lean while walking
  static constexpr float kSitDrop = 0.26f;     // world units
  static constexpr float kDownDrop = 0.08f;    // world units
  static constexpr float kShakeWidth = 0.07f;  // world units each way, at the start of a shake
  static constexpr float kShakesPerSecond = 11.0f;

  // stepPhase: radians, a half turn per step (MeshPose::StepPhase), so the body keeps the pace
  // of the legs and stands still when they do.
  static glm::mat4 Offset(Flags flags, float stepPhase);
  // The sideways shake of a refused tap, `age` seconds in (Animator::ShakeAge), dying out over
  // `seconds`; the identity for a negative age.
  static glm::mat4 Shake(float age, float seconds);
};

}  // namespace curbside
