#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/CameraProjection.h"

namespace curbside {

// The box a directional light's shadow map covers: what the camera sees of the ground (y = 0)
// and of the layer up to kCasterHeight above it, seen along the light. What lies farther from
// the camera than maxDistance is left out, so a view towards the horizon keeps sharp shadows
// nearby instead of spreading the map over kilometres.
class ShadowFrustum {
 public:
  static constexpr float kCasterHeight = 3.0f;  // world units above the ground that cast shadows
  static constexpr float kMargin = 1.0f;        // world units around the visible ground

  // towardLight: direction from the ground to the light [Limit: not zero]. Returns the light's
  // view-projection (OpenGL clip space).
  static glm::mat4 Fit(const CameraProjection& camera, glm::vec3 towardLight, float maxDistance = 60.0f);
};

}  // namespace curbside
