#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/physics/ColliderId.h"

namespace curbside {

// What a ray cast found. Plain value: copy it freely, it holds no reference into the world.
struct RaycastHit {
  ColliderId collider;           // null when the hit came from a bare OrientedBox test
  std::uint64_t userData = 0;    // the value given to PhysicsWorld::AddBox
  glm::vec3 point{0.0f};         // world units
  float distance = 0.0f;         // world units from the ray origin; 0 when the origin is inside
  glm::vec3 normal{0.0f};        // unit, world space; minus the ray direction when the origin is inside
};

}  // namespace curbside
