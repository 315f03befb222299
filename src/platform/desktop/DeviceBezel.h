#pragma once
#include <optional>

#include "platform/screen/PixelRect.h"

namespace curbside {

class Screen;

// What a phone's own hardware hides of its screen: the rounded corners of the glass, the notch
// cut into the edge at the top of the phone and the home-indicator bar the system draws over the
// edge at its bottom. The game draws under all of them (the safe area is what keeps its
// interface clear of them), so the desktop paints them over each frame of a --device run to show
// the screen as the phone would. Derived from the screen alone: the insets of its safe area say
// where the hardware is, the orientation says which edge is the top of the phone (landscape
// left has it on the left). A screen that is all safe area, such as the desktop window, has none.
// All rects are pixels, bottom-left origin, inside the screen and outside its safe area.
class DeviceBezel {
 public:
  enum class Edge { Top, Bottom, Left, Right };
  struct Part {
    PixelRect rect;
    Edge edge;  // the screen edge it sits on
  };

  static DeviceBezel Of(const Screen& screen);

  bool Empty() const { return cornerRadius_ <= 0.0f; }
  // Pixels; 0 without a bezel.
  float CornerRadius() const { return cornerRadius_; }
  // On the edge at the top of the phone, when that edge has an inset.
  const std::optional<Part>& Notch() const { return notch_; }
  // On the edge at the bottom of the phone, when that edge has an inset.
  const std::optional<Part>& HomeIndicator() const { return homeIndicator_; }
  // Held upright with the notch at the top: the two strips either side of the notch where the
  // system shows the clock (left) and the battery (right). Empty otherwise.
  const std::optional<PixelRect>& ClockArea() const { return clockArea_; }
  const std::optional<PixelRect>& BatteryArea() const { return batteryArea_; }

 private:
  float cornerRadius_ = 0.0f;
  std::optional<Part> notch_;
  std::optional<Part> homeIndicator_;
  std::optional<PixelRect> clockArea_;
  std::optional<PixelRect> batteryArea_;
};

}  // namespace curbside
