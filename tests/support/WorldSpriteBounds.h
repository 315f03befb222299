#pragma once
#include <algorithm>

#include <glm/common.hpp>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/screen/PixelRect.h"

namespace curbside::testing {

// Where a world sprite that faces the camera covers the screen: the box around its projected
// disc, in screen pixels from the bottom left. Empty without a main camera.
inline PixelRect WorldSpriteBounds(Engine& engine, const SpriteRenderer& sprite) {
  const Camera* camera = Camera::Main(engine);
  if (!camera) return {};
  const CameraProjection projection = camera->Projection();
  const glm::vec3 centre = sprite.transform().Position();
  const float radius = 0.5f * std::max(sprite.Size.x, sprite.Size.y);
  glm::vec2 low(1e9f), high(-1e9f);
  for (glm::vec3 offset : {projection.Right(), -projection.Right(), projection.Up(), -projection.Up()}) {
    const glm::vec3 p = camera->WorldToScreenPoint(centre + offset * radius);
    low = glm::min(low, glm::vec2(p));
    high = glm::max(high, glm::vec2(p));
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace curbside::testing
