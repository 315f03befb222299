/*
 * Joins collider components to the physics world: a component's slot index and generation travel
 * as the box's user value, and a hit's value is resolved back to the component. Raycast syncs the
 * registered colliders first, so the hit reflects their current state.
 */
#include "platform/physics/ScenePhysics.h"

#include <algorithm>

#include "platform/physics/BoxCollider.h"

namespace curbside {

namespace {

std::uint64_t Pack(BoxCollider& c) {
  return (static_cast<std::uint64_t>(c.SlotGeneration()) << 32) | c.SlotIndex();
}

BoxCollider* Unpack(std::uint64_t data) {
  auto* object = Object::Resolve(static_cast<std::uint32_t>(data & 0xffffffffu), static_cast<std::uint32_t>(data >> 32));
  return dynamic_cast<BoxCollider*>(object);
}

}  // namespace

ColliderId ScenePhysics::Register(BoxCollider& collider) {
  ColliderId id = world_.AddBox(glm::vec3(0.0f), collider.Size * 0.5f, glm::quat(1, 0, 0, 0), 0, Pack(collider));
  // Sync can re-register a collider while SyncAll walks colliders_; finding the existing entry
  // keeps the vector from growing under that loop.
  if (std::find(colliders_.begin(), colliders_.end(), Ref<BoxCollider>(&collider)) == colliders_.end())
    colliders_.emplace_back(&collider);
  return id;
}

void ScenePhysics::Unregister(ColliderId id) { world_.Remove(id); }

void ScenePhysics::SyncAll() {
  // Dead references go first, since the loop below dereferences each one.
  std::erase_if(colliders_, [](const Ref<BoxCollider>& c) { return !c.Get(); });
  for (auto& ref : colliders_) ref->Sync();
}

std::optional<SceneRaycastHit> ScenePhysics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
  SyncAll();
  auto hit = world_.Raycast(ray, maxDistance, layerMask);
  if (!hit) return std::nullopt;
  BoxCollider* collider = Unpack(hit->userData);
  if (!collider) return std::nullopt;
  return SceneRaycastHit{&collider->gameObject(), collider, hit->point, hit->distance};
}

}  // namespace curbside
