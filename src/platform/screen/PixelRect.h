#pragma once
#include <glm/vec2.hpp>

namespace curbside {

// A rectangle on the screen in pixels, origin at the bottom-left corner, y up.
struct PixelRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Size() const { return {width, height}; }
  glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Half-open, so a point on the edge two rectangles share belongs to exactly one of them.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

  bool operator==(const PixelRect& other) const = default;
};

}  // namespace curbside
