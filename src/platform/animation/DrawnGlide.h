#pragma once
#include <glm/vec3.hpp>

#include "platform/tween/Ease.h"

namespace curbside {

// A path the drawn figure takes apart from its object: its feet go from `from` to `to` (world
// positions) along `ease` between `start` and `end` (scaled seconds since the level loaded).
// Before `start` it is drawn at `from`, or not at all when `hiddenBefore`; from `end` on it is
// drawn where its object is. Presentation only: the object's own motion is left as it is.
struct DrawnGlide {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  float start = 0.0f;
  float end = 0.0f;
  Ease ease = Ease::Linear;
  bool hiddenBefore = false;

  // Whether the glide still places the figure at `now`; a hair before `end` it is over, so it
  // hands the figure back in the frame a tween of the same span ends, whatever the clock's rounding.
  static constexpr float kEndTolerance = 1e-4f;
  bool Places(float now) const { return now < end - kEndTolerance; }
  bool Hidden(float now) const { return hiddenBefore && now < start; }
  // Where the feet are drawn at `now`; `to` from `end` on.
  glm::vec3 At(float now) const;
};

}  // namespace curbside
