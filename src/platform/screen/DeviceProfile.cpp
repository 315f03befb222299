#include "platform/screen/DeviceProfile.h"

#include <utility>

#include "platform/quality/QualitySettings.h"
#include "platform/screen/Screen.h"

namespace curbside {

PixelRect DeviceProfile::SafeArea() const {
  return {insets.left, insets.bottom, static_cast<float>(width) - insets.left - insets.right,
          static_cast<float>(height) - insets.bottom - insets.top};
}

DeviceProfile DeviceProfile::Rotate() const {
  DeviceProfile turned = *this;
  std::swap(turned.width, turned.height);
  const SafeInsets& i = insets;
  if (orientation == ScreenOrientation::LandscapeLeft) {
    // Back to portrait: the edge on the left in landscape left is the top of the phone.
    turned.orientation = ScreenOrientation::Portrait;
    turned.insets = {i.bottom, i.top, i.left, i.right};
  } else if (orientation == ScreenOrientation::LandscapeRight) {
    // Landscape right was a clockwise turn: the right edge is the top of the phone.
    turned.orientation = ScreenOrientation::Portrait;
    turned.insets = {i.top, i.bottom, i.right, i.left};
  } else {
    // A quarter turn counter-clockwise: top goes left, left goes to the bottom.
    turned.orientation = ScreenOrientation::LandscapeLeft;
    turned.insets = {i.top, i.bottom, i.right, i.left};
  }
  return turned;
}

void DeviceProfile::ApplyTo(Screen& screen, QualitySettings& quality) const {
  // Size first: it resets the orientation and safe area that follow.
  screen.SetSize(width, height);
  screen.SetOrientation(orientation);
  screen.SetSafeArea(SafeArea());
  screen.SetDpi(dpi);
  quality.SetSimulatedFrameSeconds(slow ? kSlowFrameSeconds : 0.0f);
}

DeviceProfile DeviceProfile::FromScreen(const Screen& screen, std::string name) {
  DeviceProfile profile;
  profile.name = std::move(name);
  profile.width = screen.Width();
  profile.height = screen.Height();
  profile.orientation = screen.Orientation();
  const PixelRect safe = screen.SafeArea();
  profile.insets = {safe.x, static_cast<float>(screen.Width()) - safe.x - safe.width,
                    static_cast<float>(screen.Height()) - safe.y - safe.height, safe.y};
  profile.dpi = screen.Dpi();
  return profile;
}

}  // namespace curbside
