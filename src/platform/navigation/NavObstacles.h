#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/NavBackend.h"
#include "platform/navigation/NavHandle.h"
#include "platform/navigation/NavMeshSettings.h"

namespace curbside {

// The box obstacles of the world and their mirror in the tile cache. An obstacle is in the cache
// exactly while it is switched on; the cache takes a limited number of requests per rebuild, so
// a request it has no room for waits here and is retried on the next Sync.
class NavObstacles {
 public:
  // Sizes the pool to settings.maxObstacles; the settings must outlive this object.
  explicit NavObstacles(const NavMeshSettings& settings);

  // A switched-on box around `center`, `halfExtents` wide on each axis (world units) and turned
  // by `yRotation` radians about +y (counter-clockwise seen from above, as glm::rotate). Its
  // footprint grows by the settings' agent radius, as walls do, and it must reach down to the
  // floor's height to cut it. Null when the pool is full or the box is degenerate.
  ObstacleId Add(const glm::vec3& center, const glm::vec3& halfExtents, float yRotation);
  // False for a stale id.
  bool SetEnabled(ObstacleId id, bool enabled);
  bool Remove(ObstacleId id);
  bool Contains(ObstacleId id) const { return Find(id) != nullptr; }
  // False for a stale id.
  bool IsEnabled(ObstacleId id) const;
  int Count() const { return count_; }

  // A fresh mesh on the back end: every switched-on obstacle is requested again. Null detaches.
  void Attach(NavBackend* backend);
  // Retries requests the cache had no room for.
  void Sync();
  bool HasPending() const { return !pending_.empty(); }

 private:
  struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
    bool enabled = false;
    bool queued = false;
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.0f};
    float yRotation = 0.0f;
    std::uint64_t ref = 0;  // 0 while not in the cache
  };

  const Slot* Find(ObstacleId id) const;
  Slot* Find(ObstacleId id);
  void Request(std::uint32_t index);
  bool TrySync(std::uint32_t index);

  const NavMeshSettings& settings_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> pending_;
  NavBackend* backend_ = nullptr;
  int count_ = 0;
};

}  // namespace curbside
