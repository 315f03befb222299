#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderId.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace curbside {

// Box colliders and ray casts against them. Knows nothing of scene objects: each collider carries
// an opaque 64-bit user value through which an adapter finds its owner. The world owns the
// colliders; callers hold ColliderIds, which read as stale once a collider is removed.
//
// Every operation taking an id ignores a null or stale id and reports it (false / empty).
class PhysicsWorld {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  // Mask bit of one layer [Limit: 0..31]; 0 for a layer outside that range.
  static constexpr std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u;
  }

  // reservedColliders: slots allocated up front; the world grows past it when needed.
  explicit PhysicsWorld(std::size_t reservedColliders = 256);

  // A new, enabled box. center: world units. halfExtents: world units before scale.
  // layer: [Limit: 0..31]; outside that range nothing is added and the null id comes back.
  ColliderId AddBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation, int layer,
                    std::uint64_t userData);
  // Frees the slot; the id and every copy of it become stale.
  bool Remove(ColliderId id);
  bool IsAlive(ColliderId id) const { return Find(id) != nullptr; }

  // A disabled collider keeps its shape but no ray hits it.
  bool SetEnabled(ColliderId id, bool enabled);
  bool IsEnabled(ColliderId id) const;

  // Moves the box: center in world units, rotation normalised here, scale multiplies the half
  // extents given to AddBox along the box's own axes (sign ignored).
  bool SetTransform(ColliderId id, glm::vec3 center, glm::quat rotation,
                    glm::vec3 scale = glm::vec3(1.0f));
  // layer: [Limit: 0..31]; false and no change outside that range.
  bool SetLayer(ColliderId id, int layer);
  std::optional<int> Layer(ColliderId id) const;
  std::optional<std::uint64_t> UserData(ColliderId id) const;

  // The box as it stands now, scale applied.
  std::optional<OrientedBox> Box(ColliderId id) const;
  // Axis-aligned world bounds of the box; disabled colliders have bounds too.
  std::optional<Bounds> WorldBounds(ColliderId id) const;

  // The nearest hit within maxDistance (world units from the ray origin; may be infinite) among
  // enabled colliders whose layer bit is set in layerMask. A ray starting inside a box hits it at
  // distance 0. Equal distances go to the collider in the lowest slot. Linear in the collider
  // count: a board holds around a hundred boxes and the game casts one ray per tap.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                    std::uint32_t layerMask = kAllLayers) const;

  // Live colliders, enabled or not.
  std::size_t ColliderCount() const { return liveCount_; }

 private:
  struct Slot {
    OrientedBox box;            // world shape, scale applied
    glm::vec3 halfExtents{0.0f};  // as given to AddBox, before scale
    int layer = 0;
    std::uint64_t userData = 0;
    std::uint32_t generation = 0;
    bool alive = false;
    bool enabled = false;
  };

  Slot* Find(ColliderId id);
  const Slot* Find(ColliderId id) const;
  std::uint32_t TakeFreeSlot();

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t liveCount_ = 0;
};

}  // namespace curbside
