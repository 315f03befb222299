#pragma once
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/CameraProjection.h"
#include "platform/screen/PixelRect.h"

namespace curbside {

// Where a camera of a given turn and field of view stands so that a set of world points fills a
// rectangle of the screen: as large as fits, centred in it. Only the camera's position is
// solved; its rotation and lens stay as given.
class FrameFit {
 public:
  // `projection` carries the rotation, field of view and pixel size; its position is the first
  // guess. Returns the position that fits `points` inside `target`; where they leave room in one
  // direction, `align` places them in it (0 the left or bottom edge, 0.5 the middle).
  static glm::vec3 PositionFor(CameraProjection projection, std::span<const glm::vec3> points, const PixelRect& target,
                               glm::vec2 align = glm::vec2(0.5f));
  // The smallest rectangle round the points as `projection` shows them (points behind the camera
  // are left out).
  static PixelRect ScreenBounds(const CameraProjection& projection, std::span<const glm::vec3> points);
};

}  // namespace curbside
