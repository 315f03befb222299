#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/screen/PixelRect.h"

namespace curbside::testing {

// A screenshot's inflated PNG rows (RGBA, a filter byte before each row), read in the device's
// screen pixels with a bottom-left origin (the frame may be rendered smaller than the screen).
struct Shot {
  std::vector<std::uint8_t> rows;
  int width = 0, height = 0;
  glm::vec2 screen{1.0f};
  glm::vec3 At(float x, float y) const {
    const int fx = std::clamp(static_cast<int>(x * width / screen.x), 0, width - 1);
    const int fy = std::clamp(static_cast<int>(y * height / screen.y), 0, height - 1);
    const std::uint8_t* p = &rows[static_cast<std::size_t>(height - 1 - fy) * (width * 4 + 1) + 1 + fx * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
  // Share of the rect's pixels that pass `test`, sampled on a grid of about 60 x 60.
  template <class Test>
  double Share(const PixelRect& r, Test test) const {
    int hits = 0, all = 0;
    const float step = std::max(1.0f, std::max(r.width, r.height) / 60.0f);
    for (float y = r.y + step * 0.5f; y < r.y + r.height; y += step)
      for (float x = r.x + step * 0.5f; x < r.x + r.width; x += step, ++all) hits += test(At(x, y)) ? 1 : 0;
    return all ? static_cast<double>(hits) / all : 0.0;
  }
};

}  // namespace curbside::testing
