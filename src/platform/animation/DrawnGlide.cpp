/*
 * Interpolates a glide's position, clamped at both ends.
 */
#include "platform/animation/DrawnGlide.h"

namespace curbside {

glm::vec3 DrawnGlide::At(float now) const {
  if (now >= end) return to;
  if (now <= start) return from;
  // Here start < now < end, so the divisor is positive.
  return from + (to - from) * Evaluate(ease, (now - start) / (end - start));
}

}  // namespace curbside
