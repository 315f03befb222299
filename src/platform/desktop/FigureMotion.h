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
  static constexpr float kShakeWidth = 0.12f;  // world units each way, at the start of a shake
  static constexpr float kShakesPerSecond = 9.0f;
  static constexpr float kPickableLift = 0.07f;   // world units, a pickable figure's rest height
  static constexpr float kPickableBob = 0.035f;   // world units, its gentle bob above that
  static constexpr float kPickableBobSeconds = 1.3f;
  static constexpr float kSquash = 0.22f;  // share of its height a taken figure gives at first

  // stepPhase: radians, a half turn per step (MeshPose::StepPhase), so the body keeps the pace
  // of the legs and stands still when they do.
  static glm::mat4 Offset(Flags flags, float stepPhase);
  // The sideways shake of a refused tap, `age` seconds in (Animator::ShakeAge), dying out over
  // `seconds`; the identity for a negative age.
  static glm::mat4 Shake(float age, float seconds);
  // A pickable figure stands a little raised and bobs gently, `seconds` into the level; all
  // pickable figures bob together, so the board reads calm.
  static glm::mat4 PickableLift(float seconds);
  // A taken figure squashes and springs back past its height, `age` seconds in
  // (Animator::SquashAge), settling over `seconds`; the identity for a negative age.
  static glm::mat4 Squash(float age, float seconds, float strength = 1.0f);
  // A body rocking on its springs about its feet, nose (+x) down first by up to `degrees`, then a
  // smaller rebound up, still by `seconds`; the identity for a negative age.
  static glm::mat4 Rock(float age, float seconds, float degrees);
  // The pitch of that rock in degrees (negative: nose down).
  static float RockPitch(float age, float seconds, float degrees);
};

}  // namespace curbside
