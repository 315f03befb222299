#pragma once
#include <SDL_events.h>

#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

#include "platform/screen/PixelRect.h"

namespace curbside {

class Input;

// Turns SDL events into the engine's input: mouse buttons and motion, touches and keys, in
// screen pixels with the origin at the bottom-left (SDL reports window points from the top-left,
// and touches as 0..1 fractions of the window). The screen fills a viewport of the window's
// drawable: all of it, or a letterboxed part when the game runs as a device of another shape.
// Fingers get small ids, the lowest free one at each touch-down, as phones number them. What
// concerns the window itself is handed back; the R key also asks for the device to turn.
class SdlInputTranslator {
 public:
  enum class WindowAction { None, Quit, Resized, ToggleFullscreen, RotateDevice };

  // windowSize: the window in points; drawableSize: its drawable in pixels; viewport: where the
  // screen is shown, drawable pixels from the bottom-left; screenSize: the screen in pixels.
  // [Limit: sizes >= 1]
  void SetMapping(glm::ivec2 windowSize, glm::ivec2 drawableSize, PixelRect viewport, glm::ivec2 screenSize);
  // The plain window: the screen is the whole drawable.
  void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);

  WindowAction Translate(const SDL_Event& event, Input& input);

  // Window points (top-left origin) to screen pixels (bottom-left origin, pixel centres).
  glm::vec2 PointToPixels(float x, float y) const;
  // Touch fractions (0..1 of the window, top-left origin) to screen pixels.
  glm::vec2 FractionToPixels(float x, float y) const;

 private:
  WindowAction TranslateKey(const SDL_KeyboardEvent& key, Input& input) const;
  void TranslateFinger(const SDL_TouchFingerEvent& finger, Uint32 type, Input& input);
  int FingerSlot(SDL_FingerID finger, bool allocate);

  // Drawable pixels (bottom-left origin) to screen pixels.
  glm::vec2 DrawableToScreen(glm::vec2 drawable) const;

  glm::ivec2 window_{540, 960};
  glm::ivec2 drawable_{540, 960};
  PixelRect viewport_{0, 0, 540, 960};
  glm::ivec2 screen_{540, 960};
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace curbside
