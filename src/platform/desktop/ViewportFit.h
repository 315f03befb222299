#pragma once
#include <glm/vec2.hpp>

#include "platform/screen/PixelRect.h"

namespace curbside {

// Where a frame of one aspect goes in a window of another: as large as fits, centred, with bars
// on the two sides that are left over (letterboxing a phone's screen in a desktop window).
class ViewportFit {
 public:
  // content, area: sizes in any unit [Limit: > 0 each]. The rect is in the area's units,
  // bottom-left origin, rounded to whole units.
  static PixelRect Fit(glm::vec2 content, glm::vec2 area);
};

}  // namespace curbside
