#pragma once
#include <glm/vec3.hpp>

#include "platform/navigation/NavHandle.h"

namespace curbside {

// Where an enabled agent stands and how it moves, as the crowd left it after an update.
// World units and world units per second.
struct AgentPose {
  AgentId id;
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
};

}  // namespace curbside
