/*
 * Stores box colliders in a slot array and finds the nearest one a ray hits. Adding takes a freed
 * slot or appends one, and the returned id pairs the slot index with its current generation. Calls
 * that take an id go through Find, which compares that generation, while Raycast scans the slots
 * directly. Growth can move the slots, so callers get ids and copies, not pointers.
 */
#include "platform/physics/PhysicsWorld.h"

#include <glm/common.hpp>

namespace curbside {

PhysicsWorld::PhysicsWorld(std::size_t reservedColliders) {
  slots_.reserve(reservedColliders);
  freeSlots_.reserve(reservedColliders);
}

ColliderId PhysicsWorld::AddBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                                int layer, std::uint64_t userData) {
  if (LayerBit(layer) == 0) return ColliderId{};

  std::uint32_t index = TakeFreeSlot();
  Slot& slot = slots_[index];
  std::uint32_t generation = slot.generation;
  // A reused slot starts from scratch; only its generation carries over.
  slot = Slot{};
  slot.generation = generation;
  slot.box = OrientedBox(center, halfExtents, rotation);
  // Kept unscaled so that each SetTransform scales the original size instead of compounding
  // earlier scales.
  slot.halfExtents = glm::abs(halfExtents);
  slot.layer = layer;
  slot.userData = userData;
  slot.alive = true;
  slot.enabled = true;
  ++liveCount_;
  return ColliderId{index, slot.generation};
}

// Reuses the most recently freed slot first and leaves it marked dead for AddBox to fill. A new
// slot starts at generation 1, because 0 would make its id null.
std::uint32_t PhysicsWorld::TakeFreeSlot() {
  if (!freeSlots_.empty()) {
    std::uint32_t index = freeSlots_.back();
    freeSlots_.pop_back();
    return index;
  }
  slots_.emplace_back();
  slots_.back().generation = 1;
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

bool PhysicsWorld::Remove(ColliderId id) {
  Slot* slot = Find(id);
  if (!slot) return false;
  slot->alive = false;
  slot->enabled = false;
  // Generation 0 is the null id, so skip it when the counter wraps.
  if (++slot->generation == 0) slot->generation = 1;
  // Removing {5, 1} leaves slot 5 at generation 2, so the next box there gets {5, 2} and the old
  // id fails in Find.
  freeSlots_.push_back(id.index);
  --liveCount_;
  return true;
}

bool PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
  Slot* slot = Find(id);
  if (!slot) return false;
  slot->enabled = enabled;
  return true;
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
  const Slot* slot = Find(id);
  return slot && slot->enabled;
}

bool PhysicsWorld::SetTransform(ColliderId id, glm::vec3 center, glm::quat rotation, glm::vec3 scale) {
  Slot* slot = Find(id);
  if (!slot) return false;
  // Half extents (1, 1, 1) with scale (-2, 1, 3) give (2, 1, 3).
  slot->box = OrientedBox(center, slot->halfExtents * glm::abs(scale), rotation);
  return true;
}

bool PhysicsWorld::SetLayer(ColliderId id, int layer) {
  Slot* slot = Find(id);
  if (!slot || LayerBit(layer) == 0) return false;
  slot->layer = layer;
  return true;
}

std::optional<int> PhysicsWorld::Layer(ColliderId id) const {
  const Slot* slot = Find(id);
  if (!slot) return std::nullopt;
  return slot->layer;
}

std::optional<std::uint64_t> PhysicsWorld::UserData(ColliderId id) const {
  const Slot* slot = Find(id);
  if (!slot) return std::nullopt;
  return slot->userData;
}

std::optional<OrientedBox> PhysicsWorld::Box(ColliderId id) const {
  const Slot* slot = Find(id);
  if (!slot) return std::nullopt;
  return slot->box;
}

std::optional<Bounds> PhysicsWorld::WorldBounds(ColliderId id) const {
  const Slot* slot = Find(id);
  if (!slot) return std::nullopt;
  return slot->box.WorldBounds();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                std::uint32_t layerMask) const {
  std::optional<RaycastHit> nearest;
  for (std::uint32_t index = 0; index < slots_.size(); ++index) {
    const Slot& slot = slots_[index];
    if (!slot.alive || !slot.enabled || (layerMask & LayerBit(slot.layer)) == 0) continue;
    // Once something is hit, only a strictly nearer box can replace it.
    float reach = nearest ? nearest->distance : maxDistance;
    std::optional<RaycastHit> hit = slot.box.Raycast(ray, reach);
    // The box test accepts a hit exactly at reach, so a tie is dropped here and the lower slot
    // stays.
    if (!hit || (nearest && hit->distance >= nearest->distance)) continue;
    hit->collider = ColliderId{index, slot.generation};
    hit->userData = slot.userData;
    nearest = hit;
  }
  return nearest;
}

PhysicsWorld::Slot* PhysicsWorld::Find(ColliderId id) {
  return const_cast<Slot*>(static_cast<const PhysicsWorld*>(this)->Find(id));
}

const PhysicsWorld::Slot* PhysicsWorld::Find(ColliderId id) const {
  if (id.IsNull() || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  // A freed slot already holds the generation of its next id, so a match alone does not prove it
  // is occupied.
  return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

}  // namespace curbside
