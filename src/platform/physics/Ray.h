#pragma once
#include <glm/vec3.hpp>

namespace curbside {

// A half-line in world space. The direction is kept unit length; a zero (or non-finite) direction
// stays zero and marks the ray as invalid, so a bad input hits nothing instead of producing NaNs.
class Ray {
 public:
  Ray() = default;
  // origin: world units. direction: any length, normalised here.
  Ray(glm::vec3 origin, glm::vec3 direction);

  glm::vec3 Origin() const { return origin_; }
  glm::vec3 Direction() const { return direction_; }  // unit length, or zero when invalid
  bool IsValid() const { return valid_; }

  // The point `distance` world units along the ray.
  glm::vec3 PointAt(float distance) const { return origin_ + direction_ * distance; }

 private:
  glm::vec3 origin_{0.0f};
  glm::vec3 direction_{0.0f, 0.0f, 1.0f};
  bool valid_ = true;
};

}  // namespace curbside
