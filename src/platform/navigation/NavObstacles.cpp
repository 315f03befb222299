/*
 * Keeps a fixed pool of box slots and brings the back end's cache in line with them. Adding,
 * switching and removing change the slot first, then request a sync, which compares the wanted
 * state with the slot's ref and adds or removes the box. What cannot be done at once is queued by
 * slot index and retried by Sync. A slot's queued flag is set while its index is in the pending
 * list, so no index is listed twice.
 */
#include "platform/navigation/NavObstacles.h"

#include <cmath>

#include "platform/navigation/NavFinite.h"

namespace curbside {

NavObstacles::NavObstacles(const NavMeshSettings& settings) : settings_(settings) {
  // A negative limit counts as zero, and Add then returns null every time.
  const int size = settings.maxObstacles > 0 ? settings.maxObstacles : 0;
  slots_.resize(size);
  // Hand out low indices first, which keeps ids short in logs.
  for (int i = size - 1; i >= 0; --i) free_.push_back(static_cast<std::uint32_t>(i));
}

ObstacleId NavObstacles::Add(const glm::vec3& center, const glm::vec3& halfExtents, float yRotation) {
  const bool sized = halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f;
  if (free_.empty() || !Finite(center) || !Finite(halfExtents) || !sized || !std::isfinite(yRotation)) {
    return {};
  }
  const std::uint32_t index = free_.back();
  free_.pop_back();
  Slot& slot = slots_[index];
  slot.alive = true;
  slot.enabled = true;
  slot.center = center;
  // Only the footprint grows: a half extent of 0.5 with an agent radius of 0.2 becomes 0.7, while
  // the height stays as given.
  slot.halfExtents = halfExtents + glm::vec3(settings_.agentRadius, 0.0f, settings_.agentRadius);
  slot.yRotation = yRotation;
  ++count_;
  Request(index);
  return ObstacleId{index, slot.generation};
}

bool NavObstacles::SetEnabled(ObstacleId id, bool enabled) {
  Slot* slot = Find(id);
  if (slot == nullptr) return false;
  if (slot->enabled != enabled) {
    slot->enabled = enabled;
    Request(id.index);
  }
  return true;
}

bool NavObstacles::Remove(ObstacleId id) {
  Slot* slot = Find(id);
  if (slot == nullptr) return false;
  slot->alive = false;
  slot->enabled = false;
  // Moves on at once, so old ids go stale even while the box is still in the cache. Wrapping past
  // the maximum skips 0, which marks the null handle.
  slot->generation = slot->generation + 1 == 0 ? 1 : slot->generation + 1;
  --count_;
  // The slot is reused only once the cache has let go of it, or a new tenant would inherit the
  // old box.
  if (slot->ref == 0) {
    free_.push_back(id.index);
  } else {
    Request(id.index);
  }
  return true;
}

bool NavObstacles::IsEnabled(ObstacleId id) const {
  const Slot* slot = Find(id);
  return slot != nullptr && slot->enabled;
}

// Refs are cleared before the new requests, because a leftover ref would make TrySync take the box
// as already present. Removed slots still holding a ref are freed here, as their removal will no
// longer go through TrySync.
void NavObstacles::Attach(NavBackend* backend) {
  // The old cache is gone with every obstacle in it.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (!slot.alive && slot.ref != 0) free_.push_back(i);
    slot.ref = 0;
  }
  backend_ = backend;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].alive && slots_[i].enabled) Request(i);
  }
}

void NavObstacles::Sync() {
  if (backend_ == nullptr) return;
  std::vector<std::uint32_t> waiting;
  // Failures are pushed back onto the emptied list, so each waiting slot is tried once per call
  // instead of looping on a full cache.
  waiting.swap(pending_);
  for (const std::uint32_t index : waiting) {
    slots_[index].queued = false;
    if (!TrySync(index)) {
      slots_[index].queued = true;
      pending_.push_back(index);
    }
  }
}

const NavObstacles::Slot* NavObstacles::Find(ObstacleId id) const {
  if (id.IsNull() || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

NavObstacles::Slot* NavObstacles::Find(ObstacleId id) {
  return const_cast<Slot*>(static_cast<const NavObstacles*>(this)->Find(id));
}

void NavObstacles::Request(std::uint32_t index) {
  Slot& slot = slots_[index];
  // The queued entry holds just the index, and the retry reads the slot's state at that time, so
  // later changes need no second entry.
  if (slot.queued) return;
  if (backend_ != nullptr && TrySync(index)) return;
  slot.queued = true;
  pending_.push_back(index);
}

bool NavObstacles::TrySync(std::uint32_t index) {
  if (backend_ == nullptr) return false;
  Slot& slot = slots_[index];
  const bool wanted = slot.alive && slot.enabled;
  if (wanted && slot.ref == 0) {
    return backend_->AddBoxObstacle(slot.center, slot.halfExtents, slot.yRotation, slot.ref) == NavCacheResult::Done;
  }
  if (!wanted && slot.ref != 0) {
    // On failure the ref stays set, so the retry still knows there is a box to remove and the slot
    // is not reused early.
    if (backend_->RemoveObstacle(slot.ref) != NavCacheResult::Done) return false;
    slot.ref = 0;
    if (!slot.alive) free_.push_back(index);
  }
  // Already in line, for example when a box was switched on and off again while it waited.
  return true;
}

}  // namespace curbside
