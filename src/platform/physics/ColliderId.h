#pragma once
#include <cstdint>

namespace curbside {

// Generational handle to a collider of a PhysicsWorld. Generation 0 is the null id; once the
// collider is removed its slot's generation moves on, so old ids read as stale everywhere.
struct ColliderId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  bool operator==(const ColliderId&) const = default;
};

}  // namespace curbside
