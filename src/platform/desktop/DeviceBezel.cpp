#include "platform/desktop/DeviceBezel.h"

#include <algorithm>

#include "platform/screen/Screen.h"

namespace curbside {

namespace {

// Proportions of a current notched phone, as fractions of the screen's short side or of the
// inset the part sits in.
constexpr float kCornerRadius = 0.09f;       // of the short side
constexpr float kNotchLength = 0.42f;        // of the short side
constexpr float kNotchDepth = 0.72f;         // of the inset
constexpr float kIndicatorLength = 0.36f;    // of the short side
constexpr float kIndicatorThickness = 0.014f;  // of the short side, at most 0.4 of the inset
constexpr float kIndicatorCentre = 0.4f;     // of the inset, from the screen edge

struct Insets {
  float left, right, top, bottom;
  float On(DeviceBezel::Edge e) const {
    switch (e) {
      case DeviceBezel::Edge::Top: return top;
      case DeviceBezel::Edge::Bottom: return bottom;
      case DeviceBezel::Edge::Left: return left;
      case DeviceBezel::Edge::Right: return right;
    }
    return 0.0f;
  }
};

// The edge of the screen at the top of the phone as it is held.
DeviceBezel::Edge PhoneTop(ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::Portrait: return DeviceBezel::Edge::Top;
    case ScreenOrientation::PortraitUpsideDown: return DeviceBezel::Edge::Bottom;
    case ScreenOrientation::LandscapeLeft: return DeviceBezel::Edge::Left;
    case ScreenOrientation::LandscapeRight: return DeviceBezel::Edge::Right;
  }
  return DeviceBezel::Edge::Top;
}

DeviceBezel::Edge Opposite(DeviceBezel::Edge e) {
  switch (e) {
    case DeviceBezel::Edge::Top: return DeviceBezel::Edge::Bottom;
    case DeviceBezel::Edge::Bottom: return DeviceBezel::Edge::Top;
    case DeviceBezel::Edge::Left: return DeviceBezel::Edge::Right;
    case DeviceBezel::Edge::Right: return DeviceBezel::Edge::Left;
  }
  return DeviceBezel::Edge::Top;
}

// A bar `length` long and `thickness` deep, centred along `edge`, its middle `fromEdge` pixels in.
PixelRect BarOnEdge(glm::vec2 screen, DeviceBezel::Edge edge, float length, float thickness, float fromEdge) {
  const float along = (edge == DeviceBezel::Edge::Top || edge == DeviceBezel::Edge::Bottom) ? screen.x : screen.y;
  const float start = (along - length) * 0.5f;
  const float near = fromEdge - thickness * 0.5f;  // from the edge to the bar's outer side
  switch (edge) {
    case DeviceBezel::Edge::Top: return {start, screen.y - near - thickness, length, thickness};
    case DeviceBezel::Edge::Bottom: return {start, near, length, thickness};
    case DeviceBezel::Edge::Left: return {near, start, thickness, length};
    case DeviceBezel::Edge::Right: return {screen.x - near - thickness, start, thickness, length};
  }
  return {};
}

}  // namespace

DeviceBezel DeviceBezel::Of(const Screen& screen) {
  const glm::vec2 size = screen.Size();
  const PixelRect safe = screen.SafeArea();
  const Insets insets{safe.x, size.x - safe.x - safe.width, size.y - safe.y - safe.height, safe.y};
  DeviceBezel bezel;
  if (std::max({insets.left, insets.right, insets.top, insets.bottom}) <= 0.0f) return bezel;

  const float shortSide = std::min(size.x, size.y);
  bezel.cornerRadius_ = kCornerRadius * shortSide;

  const Edge top = PhoneTop(screen.Orientation());
  if (const float inset = insets.On(top); inset > 0.0f) {
    const float depth = kNotchDepth * inset;
    // A cut-out reaches the edge: its centre is half its depth in.
    bezel.notch_ = Part{BarOnEdge(size, top, kNotchLength * shortSide, depth, depth * 0.5f), top};
    if (top == Edge::Top) {
      // The system's clock and battery sit in the inset between the rounded corners and the notch.
      const PixelRect notch = bezel.notch_->rect;
      const float y = size.y - inset;
      const float margin = bezel.cornerRadius_ * 0.6f;
      bezel.clockArea_ = PixelRect{margin, y, std::max(0.0f, notch.x - 2.0f * margin), inset};
      const float right = notch.x + notch.width + margin;
      bezel.batteryArea_ = PixelRect{right, y, std::max(0.0f, size.x - margin - right), inset};
    }
  }
  const Edge bottom = Opposite(top);
  if (const float inset = insets.On(bottom); inset > 0.0f) {
    const float thickness = std::min(kIndicatorThickness * shortSide, 0.4f * inset);
    bezel.homeIndicator_ =
        Part{BarOnEdge(size, bottom, kIndicatorLength * shortSide, thickness, kIndicatorCentre * inset), bottom};
  }
  return bezel;
}

}  // namespace curbside
