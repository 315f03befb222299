#pragma once
#include <cstdint>

namespace curbside {

// Generational handle into one of the navigation pools: the slot's generation moves on when the
// slot is freed, so an old handle reads as gone instead of reaching the slot's next tenant.
// The default handle is never valid.
template <typename Tag>
struct NavHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never handed out

  bool IsNull() const { return generation == 0; }
  friend bool operator==(const NavHandle&, const NavHandle&) = default;
};

using AgentId = NavHandle<struct AgentTag>;
using ObstacleId = NavHandle<struct ObstacleTag>;

}  // namespace curbside
