#pragma once
#include <glm/vec3.hpp>

namespace curbside {

// An axis-aligned box in world units, stored as centre and extents (half the size on each axis).
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // >= 0 on every axis

  static Bounds FromMinMax(glm::vec3 min, glm::vec3 max);

  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.0f; }

  // The faces count as inside.
  bool Contains(glm::vec3 point) const;
  // Grows the box, as little as needed, so it also covers `point` / `other`.
  void Encapsulate(glm::vec3 point);
  void Encapsulate(const Bounds& other);
};

}  // namespace curbside
