#pragma once
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

#include "platform/render/Renderer.h"

namespace curbside {

template <class Owner>
class FieldTable;

// A text label placed in the world (a floating caption over a stack or a bus), centred on its
// object in its x-y plane. Drawn with the sprites, in the same ascending SortingOrder.
class WorldText : public Renderer {
 public:
  std::string Content;             // UTF-8, may hold '\n'
  float FontSize = 0.5f;           // glyph height, world units [Limit: > 0]
  glm::vec4 Color{1.0f};           // linear RGBA, each channel 0..1
  std::int32_t SortingOrder = 0;

  static void Describe(FieldTable<WorldText>& t);
};

}  // namespace curbside
