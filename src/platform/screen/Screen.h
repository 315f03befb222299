#pragma once
#include "platform/screen/PixelRect.h"
#include "platform/screen/ScreenOrientation.h"

namespace curbside {

// The screen the game draws on, as the back end reports it: size in pixels, orientation, the
// safe area (the part not covered by notches, rounded corners or system bars) and density. The
// engine owns one (Engine::screen()); the window back end or a test writes it between frames and
// canvases read it whenever they lay out, so a change shows in the next layout.
// Defaults: the desktop window of 540 x 960, portrait, everything safe, 160 dpi.
class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static constexpr float kDefaultDpi = 160.0f;

  int Width() const { return width_; }    // pixels [Limit: >= 1]
  int Height() const { return height_; }  // pixels [Limit: >= 1]
  glm::vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  ScreenOrientation Orientation() const { return orientation_; }
  bool IsLandscape() const { return curbside::IsLandscape(orientation_); }
  // Pixels, bottom-left origin, always inside the screen.
  PixelRect SafeArea() const { return safeArea_; }
  PixelRect FullRect() const { return {0.0f, 0.0f, Size().x, Size().y}; }
  float Dpi() const { return dpi_; }

  // A new size in pixels (a window resize, or the first half of a rotation). Values below 1 are
  // raised to 1. The safe area becomes the whole screen; the orientation is kept when it still
  // matches the aspect, otherwise it becomes Portrait (taller than wide, or square) or
  // LandscapeLeft. Set orientation and safe area after the size when the device reports them.
  void SetSize(int width, int height);
  void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }
  // Clipped to the screen.
  void SetSafeArea(PixelRect area);
  // [Limit: > 0]; other values are ignored.
  void SetDpi(float dpi);

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  ScreenOrientation orientation_ = ScreenOrientation::Portrait;
  PixelRect safeArea_{0.0f, 0.0f, static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
  float dpi_ = kDefaultDpi;
};

}  // namespace curbside
