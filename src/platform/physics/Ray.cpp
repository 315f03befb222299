/*
 * Normalises the direction once, at construction; a length of 1e-20 or less counts as zero and is
 * never divided by.
 */
#include "platform/physics/Ray.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace curbside {

Ray::Ray(glm::vec3 origin, glm::vec3 direction) : origin_(origin) {
  float length = glm::length(direction);
  valid_ = std::isfinite(length) && length > 1e-20f;
  direction_ = valid_ ? direction / length : glm::vec3(0.0f);
}

}  // namespace curbside
