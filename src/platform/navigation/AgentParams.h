#pragma once

#include "platform/navigation/NavStatus.h"

namespace curbside {

// How an agent steers around the other agents of the crowd.
enum class AgentAvoidance {
  None,         // walks its path as if alone, and is not pushed aside by others
  HighQuality,  // samples velocities to steer clear of other agents
};

// One crowd agent's body and motion. World units, seconds.
struct AgentParams {
  float radius = 0.2f;            // [Limit: > 0, <= settings.maxAgentRadius]
  float height = 1.0f;            // [Limit: > 0]
  float maxSpeed = 3.5f;          // world units per second [Limit: >= 0]
  float maxAcceleration = 8.0f;   // world units per second squared [Limit: > 0]
  AgentAvoidance avoidance = AgentAvoidance::HighQuality;

  // Ok, or the first field out of its limits; `maxRadius` is the settings' maxAgentRadius.
  NavStatus Validate(float maxRadius) const;
};

}  // namespace curbside
