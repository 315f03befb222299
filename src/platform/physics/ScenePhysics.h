#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ray.h"
#include "platform/scene/Object.h"

namespace curbside {

class BoxCollider;
class GameObject;

// A ray-cast hit in scene terms: the collider's object, the point and the distance.
struct SceneRaycastHit {
  Ref<GameObject> object;
  Ref<BoxCollider> collider;
  glm::vec3 point{0.0f};
  float distance = 0.0f;  // world units along the ray
};

// The physics world of the loaded scenes: every box collider component, kept in step with its
// object's transform, layer and active state when a ray is cast.
class ScenePhysics {
 public:
  PhysicsWorld& World() { return world_; }

  ColliderId Register(BoxCollider& collider);
  void Unregister(ColliderId id);

  // The nearest enabled collider on the ray within maxDistance whose layer is in layerMask.
  std::optional<SceneRaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask);

 private:
  void SyncAll();

  PhysicsWorld world_;
  std::vector<Ref<BoxCollider>> colliders_;
};

}  // namespace curbside
