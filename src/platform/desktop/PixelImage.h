#pragma once
#include <cstdint>
#include <vector>

namespace curbside {

// An 8-bit RGBA picture, rows from the top, as image files store them.
struct PixelImage {
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool IsValid() const {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
  }
};

}  // namespace curbside
