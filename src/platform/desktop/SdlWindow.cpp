/*
 * Opens the game's window with an OpenGL context and carries SDL events to the engine. Open starts
 * video, creates the window, then the context, and leaves whatever it made before a failure to the
 * destructor. After that, PumpEvents runs once a frame: it refreshes the pointer mapping, drains
 * the event queue through the translator and acts on window actions. The mapping depends on
 * window, drawable and screen sizes together, so it is rebuilt whenever an event may have changed
 * one of them.
 */
#include "platform/desktop/SdlWindow.h"

#include <SDL.h>
#include "platform/desktop/GlApi.h"

#include <algorithm>
#include <cstdlib>

#include "platform/desktop/ViewportFit.h"
#include "platform/engine/Engine.h"

namespace curbside {

namespace {

bool NamedDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x11 && *x11) || (wayland && *wayland);
}

// SDL reads these attributes when it creates the window and context, so they must be set before
// both.
void AskForCoreContext() {
#ifdef __EMSCRIPTEN__
  // OpenGL ES 3.0 is WebGL 2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Frames are drawn into a multisampled target of our own and copied over, so the window
  // itself needs neither depth nor samples.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

}  // namespace

SdlWindow::~SdlWindow() {
  // Teardown runs in reverse order of Open, and each check allows for an Open that stopped
  // partway.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::VideoAvailable(std::string& why) {
  if (!NamedDisplay()) {
    why = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("SDL cannot start video: ") + SDL_GetError();
    return false;
  }
  // Balances the probe's own start, so a video subsystem already in use keeps running.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

glm::ivec2 SdlWindow::FitToDisplay(glm::ivec2 wanted) {
  SDL_Rect usable{0, 0, 0, 0};
  // Without usable bounds the requested size is kept.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return wanted;
  // Leave room for the title bar; never grow past the size asked for.
  const float fit = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(wanted.x),
                              static_cast<float>(usable.h - 40) / static_cast<float>(wanted.y)});
  if (fit >= 1.0f) return wanted;
  // With 540x960 wanted and 760 usable points of height, fit is (760 - 40) / 960 = 0.75, giving
  // 405x720. The floor of 64 applies to each side separately, so on a tiny display it can change
  // the aspect.
  return glm::max(glm::ivec2(glm::vec2(wanted) * fit), glm::ivec2(64));
}

bool SdlWindow::Open(const Options& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL cannot start video: ") + SDL_GetError();
    return false;
  }
  // Set only after a successful start, so the destructor's quit matches exactly one init.
  videoStarted_ = true;
  AskForCoreContext();
  // Sizes of zero or less become 1, because FitToDisplay divides by them.
  const glm::ivec2 size = FitToDisplay({std::max(options.width, 1), std::max(options.height, 1)});
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("SDL cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
#ifndef __EMSCRIPTEN__
  // epoxy reports ten times the major version plus the minor, so 33 means 3.3. It asks the current
  // context, so this must follow SDL_GL_MakeCurrent.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
            " is too old; the game needs 3.3";
    return false;
  }
#endif
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  translator_.SetSizes(WindowSize(), DrawableSize());
  return true;
}

glm::ivec2 SdlWindow::DrawableSize() const {
  int w = 1, h = 1;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  // At least 1 on each side, also before Open, so callers can divide by the result.
  return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 SdlWindow::WindowSize() const {
  int w = 1, h = 1;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

void SdlWindow::UpdateScreen(Engine& engine) const {
  const glm::ivec2 drawable = DrawableSize();
  Screen& screen = engine.screen();
  if (screen.Width() != drawable.x || screen.Height() != drawable.y) screen.SetSize(drawable.x, drawable.y);
}

void SdlWindow::UpdateInputMapping(Engine& engine) {
  const glm::ivec2 screen(engine.screen().Width(), engine.screen().Height());
  const glm::ivec2 drawable = DrawableSize();
  translator_.SetMapping(WindowSize(), drawable, ViewportFit::Fit(screen, drawable), screen);
}

SdlWindow::PumpResult SdlWindow::PumpEvents(Engine& engine) {
  PumpResult result;
  result.rotateDevice = rotationRequested_;
  // Cleared once taken, so one request turns the device once.
  rotationRequested_ = false;
  // The screen may have changed size since the last pump, so the mapping is renewed before any
  // pointer event is translated.
  UpdateInputMapping(engine);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (translator_.Translate(event, engine.input())) {
      // Quitting does not end the loop; the remaining events are still handled.
      case SdlInputTranslator::WindowAction::Quit: engine.Quit(); break;
      case SdlInputTranslator::WindowAction::Resized:
        // The screen size goes first, because the mapping reads it from the engine.
        if (screenFollowsWindow_) UpdateScreen(engine);
        UpdateInputMapping(engine);
        break;
      case SdlInputTranslator::WindowAction::ToggleFullscreen:
        ToggleFullscreen();
        UpdateInputMapping(engine);
        break;
      case SdlInputTranslator::WindowAction::RotateDevice: result.rotateDevice = true; break;
      case SdlInputTranslator::WindowAction::None: break;
    }
  }
  const bool show = engine.input().CursorVisible();
  if (show != cursorShown_) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    cursorShown_ = show;
  }
  return result;
}

void SdlWindow::FitTo(glm::ivec2 screenPixels) {
  // A full-screen window keeps its size.
  if (!window_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
  const glm::vec2 screen(glm::max(screenPixels, glm::ivec2(1)));
  // A 960x1920 screen gets cap 960 / 1920 = 0.5 and so a 480x960 window; smaller screens are never
  // enlarged.
  const float cap = std::min(1.0f, static_cast<float>(kMaxDeviceWindowSide) / std::max(screen.x, screen.y));
  const glm::ivec2 size = FitToDisplay(glm::max(glm::ivec2(screen * cap), glm::ivec2(1)));
  SDL_SetWindowSize(window_, size.x, size.y);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::ToggleFullscreen() {
  // The desktop full-screen flag contains the plain full-screen bit, so this holds for either
  // mode.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace curbside
