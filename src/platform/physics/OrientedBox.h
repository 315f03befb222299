#pragma once
#include <optional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Bounds.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace curbside {

// A box in world space: centre, half extents along its own axes, and the rotation that turns
// those axes into world axes. The geometry behind every box collider of PhysicsWorld.
class OrientedBox {
 public:
  OrientedBox() = default;
  // center: world units. halfExtents: world units, negative values taken as their size.
  // rotation: normalised here.
  OrientedBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation);

  glm::vec3 Center() const { return center_; }
  glm::vec3 HalfExtents() const { return halfExtents_; }
  glm::quat Rotation() const { return rotation_; }

  // The smallest axis-aligned box that holds this one.
  Bounds WorldBounds() const;

  // Slab test. The hit is where the ray enters the box, or the ray origin itself (distance 0) when
  // the origin is inside or on the surface. No hit beyond maxDistance (world units; may be
  // infinite), behind the origin, or for an invalid ray. The hit's collider is left null.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 halfExtents_{0.5f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace curbside
