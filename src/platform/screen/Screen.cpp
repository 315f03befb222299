/*
 * Keeps size, orientation, safe area and density consistent as they are written; a new size
 * discards the safe area, so the size goes first.
 */
#include "platform/screen/Screen.h"

#include <algorithm>
#include <glm/common.hpp>

namespace curbside {

void Screen::SetSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  const bool landscape = width_ > height_;
  if (landscape != IsLandscape())
    orientation_ = landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  safeArea_ = FullRect();
}

void Screen::SetSafeArea(PixelRect area) {
  const glm::vec2 lo = glm::clamp(area.Min(), glm::vec2(0.0f), Size());
  // Using lo as the lower bound keeps the size from going negative: an area wholly off the screen
  // becomes zero wide or high.
  const glm::vec2 hi = glm::clamp(area.Max(), lo, Size());
  safeArea_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Screen::SetDpi(float dpi) {
  if (dpi > 0.0f) dpi_ = dpi;
}

}  // namespace curbside
