#pragma once
#include <string>

#include "platform/screen/PixelRect.h"
#include "platform/screen/SafeInsets.h"
#include "platform/screen/ScreenOrientation.h"

namespace curbside {

class QualitySettings;
class Screen;

// A phone or tablet the game pretends to run on (--device NAME): screen size, orientation, safe
// area and whether it is a slow device. Profiles come from DeviceProfileTable.
class DeviceProfile {
 public:
  // How long a frame of a slow device takes, seconds: 14 frames per second.
  static constexpr float kSlowFrameSeconds = 1.0f / 14.0f;

  std::string name;
  int width = 1080;   // pixels [Limit: >= 1]
  int height = 1920;  // pixels [Limit: >= 1]
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  SafeInsets insets;  // pixels, as the screen is held in `orientation`
  float dpi = 420.0f;
  bool slow = false;

  // The safe area in pixels, bottom-left origin.
  PixelRect SafeArea() const;

  // The same device turned a quarter: portrait becomes landscape left, either landscape becomes
  // portrait. Size, orientation and safe area all change, and the insets follow the hardware
  // (a notch at the top of a portrait phone is on the left in landscape left).
  DeviceProfile Rotate() const;

  // Writes size, orientation, safe area and density to the screen in one go, so the next frame
  // sees every change at once; a slow device also lengthens the frames the quality watch sees.
  void ApplyTo(Screen& screen, QualitySettings& quality) const;

  // The profile of a screen as it is now (the desktop window), so it can be rotated too.
  static DeviceProfile FromScreen(const Screen& screen, std::string name);
};

}  // namespace curbside
