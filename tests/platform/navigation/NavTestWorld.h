#pragma once
#include <cmath>
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/geometric.hpp>

#include "platform/navigation/NavWorld.h"

namespace curbside::navtest {

constexpr float kDt = 1.0f / 60.0f;

// A flat slab whose walkable top is y = 0, from (0, 0, 0) to (width, 0, depth).
inline NavFloor FlatFloor(float width, float depth) {
  NavFloor floor;
  floor.AddBox({0.0f, -0.2f, 0.0f}, {width, 0.0f, depth});
  return floor;
}

inline float GroundDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Steps the world until the agent stands within `tolerance` of `goal` on the ground plane, or
// `seconds` pass. `watch` sees the agent's position after every frame. Returns the frames taken,
// or -1 when it never arrived.
inline int StepUntilArrived(NavWorld& world, AgentId agent, const glm::vec3& goal, float seconds,
                            const std::function<void(const glm::vec3&)>& watch = {}, float dt = kDt,
                            float tolerance = 0.1f) {
  const int frames = static_cast<int>(std::ceil(seconds / dt));
  for (int frame = 1; frame <= frames; ++frame) {
    world.Update(dt);
    const glm::vec3 position = *world.AgentPosition(agent);
    if (watch) watch(position);
    if (GroundDistance(position, goal) < tolerance) return frame;
  }
  return -1;
}

inline void StepFrames(NavWorld& world, int frames) {
  for (int i = 0; i < frames; ++i) world.Update(kDt);
}

}  // namespace curbside::navtest
