/*
 * Translates SDL events into queued engine input and returns a WindowAction for what the window's
 * owner must handle. Positions take two steps: window points or touch fractions become drawable
 * pixels with y flipped, then DrawableToScreen maps those through the viewport to screen pixels.
 * Translate only reports a resize, so the caller has to pass the new sizes to SetMapping or
 * SetSizes before later positions come out right.
 */
#include "platform/desktop/SdlInputTranslator.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/input/Input.h"

namespace curbside {

namespace {

// SDL numbers buttons from 1 (left, middle, right); the engine from 0 (left, right, middle).
int EngineButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Further buttons just shift down by one: SDL's button 4 becomes 3.
    default: return sdlButton - 1;
  }
}

}  // namespace

void SdlInputTranslator::SetMapping(glm::ivec2 windowSize, glm::ivec2 drawableSize, PixelRect viewport,
                                    glm::ivec2 screenSize) {
  // Window and viewport sizes are divisors later on, so a minimised window reporting 0 is raised
  // to 1.
  window_ = glm::max(windowSize, glm::ivec2(1));
  drawable_ = glm::max(drawableSize, glm::ivec2(1));
  viewport_ = viewport;
  viewport_.width = std::max(viewport_.width, 1.0f);
  viewport_.height = std::max(viewport_.height, 1.0f);
  screen_ = glm::max(screenSize, glm::ivec2(1));
}

void SdlInputTranslator::SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  const glm::vec2 whole(glm::max(drawableSize, glm::ivec2(1)));
  SetMapping(windowSize, drawableSize, {0.0f, 0.0f, whole.x, whole.y}, drawableSize);
}

glm::vec2 SdlInputTranslator::DrawableToScreen(glm::vec2 drawable) const {
  // With a viewport 600 wide starting at x = 200 and a screen 1200 wide, drawable x 500 becomes
  // (500 - 200) / 600 * 1200 = 600. Points on the letterbox bars are not clamped and fall outside
  // the screen.
  return (drawable - viewport_.Min()) / viewport_.Size() * glm::vec2(screen_);
}

glm::vec2 SdlInputTranslator::PointToPixels(float x, float y) const {
  const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
  // The half addresses the middle of a point. For a 540 x 960 window with a 1080 x 1920 drawable,
  // point (0, 0) becomes drawable pixel (1, 1919).
  return DrawableToScreen({(x + 0.5f) * scale.x, static_cast<float>(drawable_.y) - (y + 0.5f) * scale.y});
}

glm::vec2 SdlInputTranslator::FractionToPixels(float x, float y) const {
  return DrawableToScreen({x * static_cast<float>(drawable_.x), (1.0f - y) * static_cast<float>(drawable_.y)});
}

int SdlInputTranslator::FingerSlot(SDL_FingerID finger, bool allocate) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // Tries ids upwards from 0 until no finger holds one: with 0 and 2 taken, the next finger gets
  // 1.
  int slot = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == slot; })) ++slot;
  fingers_[finger] = slot;
  return slot;
}

void SdlInputTranslator::TranslateFinger(const SDL_TouchFingerEvent& finger, Uint32 type, Input& input) {
  const glm::vec2 at = FractionToPixels(finger.x, finger.y);
  if (type == SDL_FINGERDOWN) {
    input.QueueTouch(FingerSlot(finger.fingerId, true), TouchPhase::Began, at);
    return;
  }
  const int slot = FingerSlot(finger.fingerId, false);
  if (slot < 0) return;  // began before the window had focus
  if (type == SDL_FINGERMOTION) {
    input.QueueTouch(slot, TouchPhase::Moved, at);
  } else {
    input.QueueTouch(slot, TouchPhase::Ended, at);
    // Erased only after the Ended touch is queued with its slot; this frees the id for the next
    // finger.
    fingers_.erase(finger.fingerId);
  }
}

SdlInputTranslator::WindowAction SdlInputTranslator::TranslateKey(const SDL_KeyboardEvent& key, Input& input) const {
  const bool down = key.type == SDL_KEYDOWN;
  // Auto-repeat is dropped so that holding F11 or R triggers its window action once per press.
  if (down && key.repeat) return WindowAction::None;
  switch (key.keysym.sym) {
    case SDLK_ESCAPE: input.QueueKey(Key::Escape, down); break;
    case SDLK_F11:
      input.QueueKey(Key::F11, down);
      return down ? WindowAction::ToggleFullscreen : WindowAction::None;
    case SDLK_r:
      input.QueueKey(Key::R, down);
      return down ? WindowAction::RotateDevice : WindowAction::None;
    case SDLK_SPACE: input.QueueKey(Key::Space, down); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: input.QueueKey(Key::Enter, down); break;
    default: break;
  }
  return WindowAction::None;
}

SdlInputTranslator::WindowAction SdlInputTranslator::Translate(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_QUIT:
      return WindowAction::Quit;
    case SDL_WINDOWEVENT:
      // SDL can send both events for one resize, so the caller may get Resized twice.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
        return WindowAction::Resized;
      return WindowAction::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      input.QueueMouseButton(EngineButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                             PointToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return WindowAction::None;
    case SDL_MOUSEMOTION:
      input.QueueMouseMove(PointToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return WindowAction::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      TranslateFinger(event.tfinger, event.type, input);
      return WindowAction::None;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return TranslateKey(event.key, input);
    default:
      return WindowAction::None;
  }
}

}  // namespace curbside
