#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/desktop/SdlInputTranslator.h"

struct SDL_Window;

namespace curbside {

class Engine;

// The desktop window: SDL2, an OpenGL 3.3 core context (functions through libepoxy), high-DPI
// aware and resizable; F11 toggles full screen. Its events feed the engine: input and quit, and
// the screen size when the screen follows the window (the drawable's pixels). When the game runs
// as a device of its own size instead, the screen keeps that size, the frame is letterboxed into
// the window and pointer positions are mapped back to screen pixels. Owns the window and context;
// SDL's video subsystem is started by Open and stopped by the destructor (SDL counts these).
class SdlWindow {
 public:
  struct Options {
    std::string title = "Curbside";
    int width = 540;   // window points; shrunk to fit a smaller display, keeping the aspect
    int height = 960;
    bool vsync = true;  // asked of the driver; a frame cap is still needed (some ignore it)
  };
  static constexpr int kMaxDeviceWindowSide = 960;  // points

  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Whether a window can be opened here: a display is named (DISPLAY or WAYLAND_DISPLAY) and
  // SDL's video subsystem starts. When not, `why` says which failed.
  static bool VideoAvailable(std::string& why);

  // Opens the window with its context current. False with a reason.
  bool Open(const Options& options, std::string& error);

  struct PumpResult {
    bool rotateDevice = false;  // the R key went down, or a rotation was asked for
  };
  // Hands every pending SDL event to the engine (frame stage 1) and shows or hides the cursor
  // as Input::CursorVisible asks.
  PumpResult PumpEvents(Engine& engine);
  // Makes the next PumpEvents report rotateDevice, as if the R key went down (scripts).
  void RequestDeviceRotation() { rotationRequested_ = true; }
  // Whether a resize writes the drawable's size into engine.screen() (the default) or leaves
  // the screen alone (a device profile).
  void SetScreenFollowsWindow(bool follows) { screenFollowsWindow_ = follows; }
  // Writes the drawable's size into engine.screen().
  void UpdateScreen(Engine& engine) const;
  // Resizes the window to the shape of a screen of that many pixels: its longer side at most
  // kMaxDeviceWindowSide points, and no larger than the display. [Limit: >= 1 each]
  void FitTo(glm::ivec2 screenPixels);
  void Swap();
  void ToggleFullscreen();

  glm::ivec2 DrawableSize() const;  // pixels
  glm::ivec2 WindowSize() const;    // points
  SDL_Window* Handle() const { return window_; }
  void* GlContext() const { return context_; }

 private:
  static glm::ivec2 FitToDisplay(glm::ivec2 wanted);
  void UpdateInputMapping(Engine& engine);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  bool cursorShown_ = true;
  bool screenFollowsWindow_ = true;
  bool rotationRequested_ = false;
  SdlInputTranslator translator_;
};

}  // namespace curbside
