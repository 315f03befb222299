/*
 * Checks agent settings field by field and reports the first one that fails.
 */
#include "platform/navigation/AgentParams.h"

#include <cmath>

namespace curbside {

NavStatus AgentParams::Validate(float maxRadius) const {
  // The finite test is needed because NaN would pass both comparisons; a radius equal to maxRadius
  // is accepted.
  if (!std::isfinite(radius) || radius <= 0.0f || radius > maxRadius) {
    return NavStatus::Error("navigation agent: radius must be in (0, maxAgentRadius]");
  }
  if (!std::isfinite(height) || height <= 0.0f) return NavStatus::Error("navigation agent: height must be > 0");
  // Zero is allowed here, unlike for acceleration.
  if (!std::isfinite(maxSpeed) || maxSpeed < 0.0f) {
    return NavStatus::Error("navigation agent: maxSpeed must be >= 0");
  }
  if (!std::isfinite(maxAcceleration) || maxAcceleration <= 0.0f) {
    return NavStatus::Error("navigation agent: maxAcceleration must be > 0");
  }
  return NavStatus::Ok();
}

}  // namespace curbside
