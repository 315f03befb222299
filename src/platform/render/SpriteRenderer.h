#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/render/Renderer.h"

namespace curbside {

template <class Owner>
class FieldTable;

// A flat picture in the world: a quad of Size world units in its object's x-y plane, facing
// along its forward axis. Sprites are drawn after the opaque meshes, blended, in ascending
// SortingOrder (equal orders in scene order), so a higher order draws on top regardless of depth.
class SpriteRenderer : public Renderer {
 public:
  std::string Sprite;              // picture name; empty or unknown: a plain quad in Color
  glm::vec4 Color{1.0f};           // linear RGBA, each channel 0..1
  glm::vec2 Size{1.0f};            // world units
  std::int32_t SortingOrder = 0;

  static void Describe(FieldTable<SpriteRenderer>& t);
};

}  // namespace curbside
