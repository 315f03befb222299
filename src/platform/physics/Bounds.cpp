/*
 * Converts between corners and the stored centre and extents; both Encapsulate overloads widen the
 * current corners and rebuild the box through FromMinMax, which keeps the extents from going
 * negative.
 */
#include "platform/physics/Bounds.h"

#include <glm/common.hpp>

namespace curbside {

Bounds Bounds::FromMinMax(glm::vec3 min, glm::vec3 max) {
  // Accept the corners in either order, so a caller never builds negative extents.
  glm::vec3 lo = glm::min(min, max);
  glm::vec3 hi = glm::max(min, max);
  // Corners 5 and 1 on an axis give centre 3 and extent 2.
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Bounds::Contains(glm::vec3 point) const {
  glm::vec3 lo = Min();
  glm::vec3 hi = Max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
         point.z >= lo.z && point.z <= hi.z;
}

void Bounds::Encapsulate(glm::vec3 point) {
  *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

}  // namespace curbside
