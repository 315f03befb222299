/*
 * Scales content evenly until it meets the tighter side of the area, then centres it.
 */
#include "platform/desktop/ViewportFit.h"

#include <algorithm>
#include <cmath>

namespace curbside {

PixelRect ViewportFit::Fit(glm::vec2 content, glm::vec2 area) {
  if (content.x <= 0.0f || content.y <= 0.0f || area.x <= 0.0f || area.y <= 0.0f) return {0, 0, area.x, area.y};
  // 540x960 in 1920x1080: scale 1.125 gives 608x1080 at (656, 0).
  const float scale = std::min(area.x / content.x, area.y / content.y);
  const float width = std::max(1.0f, std::round(content.x * scale));
  const float height = std::max(1.0f, std::round(content.y * scale));
  return {std::floor((area.x - width) * 0.5f), std::floor((area.y - height) * 0.5f), width, height};
}

}  // namespace curbside
