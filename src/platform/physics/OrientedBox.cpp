#include "platform/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <glm/common.hpp>
#include <glm/mat3x3.hpp>

namespace curbside {

namespace {

// Entry and exit distances of a ray through the three slabs of a box, in the box's own frame.
struct SlabSpan {
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;  // the slab whose face the ray enters through; -1 while none limits it
};

// Clips `span` by the slab |p[axis]| <= halfExtent; false when the ray misses it entirely.
bool ClipBySlab(SlabSpan& span, int axis, float origin, float direction, float halfExtent) {
  if (direction == 0.0f) {
    // Parallel to the slab: inside it everywhere or nowhere.
    return std::abs(origin) <= halfExtent;
  }
  float t0 = (-halfExtent - origin) / direction;
  float t1 = (halfExtent - origin) / direction;
  if (t0 > t1) std::swap(t0, t1);
  if (t0 > span.enter) {
    span.enter = t0;
    span.enterAxis = axis;
  }
  span.exit = std::min(span.exit, t1);
  return span.enter <= span.exit;
}

}  // namespace

OrientedBox::OrientedBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation)
    : center_(center), halfExtents_(glm::abs(halfExtents)), rotation_(glm::normalize(rotation)) {}

Bounds OrientedBox::WorldBounds() const {
  // Each world axis reaches as far as the box's own axes project onto it.
  glm::mat3 axes = glm::mat3_cast(rotation_);
  glm::vec3 extents(0.0f);
  for (int local = 0; local < 3; ++local) {
    extents += glm::abs(axes[local]) * halfExtents_[local];
  }
  return Bounds{center_, extents};
}

std::optional<RaycastHit> OrientedBox::Raycast(const Ray& ray, float maxDistance) const {
  if (!ray.IsValid() || !(maxDistance >= 0.0f)) return std::nullopt;

  // Work in the box's frame, where it is axis-aligned around the origin.
  glm::quat toLocal = glm::conjugate(rotation_);
  glm::vec3 origin = toLocal * (ray.Origin() - center_);
  glm::vec3 direction = toLocal * ray.Direction();

  SlabSpan span;
  for (int axis = 0; axis < 3; ++axis) {
    if (!ClipBySlab(span, axis, origin[axis], direction[axis], halfExtents_[axis])) return std::nullopt;
  }
  if (span.exit < 0.0f) return std::nullopt;  // the box lies behind the origin

  RaycastHit hit;
  bool startsInside = span.enter <= 0.0f;
  hit.distance = startsInside ? 0.0f : span.enter;
  if (hit.distance > maxDistance) return std::nullopt;
  hit.point = ray.PointAt(hit.distance);
  if (startsInside && span.enter < 0.0f) {
    hit.normal = -ray.Direction();
  } else {
    // The entered face looks against the ray along that axis.
    glm::vec3 localNormal(0.0f);
    localNormal[span.enterAxis] = direction[span.enterAxis] > 0.0f ? -1.0f : 1.0f;
    hit.normal = rotation_ * localNormal;
  }
  return hit;
}

}  // namespace curbside
