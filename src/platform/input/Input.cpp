/*
 * Queues back-end events and turns them into one consistent state per frame. BeginFrame first
 * clears the one-frame sets and ages the touches, then applies the queue in arrival order, so
 * queries between two calls keep giving the same answers.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace curbside {

bool Input::PrimaryPointerDown() const {
  if (GetMouseButtonDown(0)) return true;
  return !touches_.empty() && touches_.front().phase == TouchPhase::Began;
}

glm::vec2 Input::PrimaryPointerPosition() const {
  // Mirrors PrimaryPointerDown, where a mouse press takes precedence over a touch.
  if (!touches_.empty() && !GetMouseButtonDown(0)) return touches_.front().position;
  return mousePosition_;
}

void Input::QueueKey(Key key, bool down) { queued_.push_back({Event::Type::Key, key, 0, down, {}, {}}); }

void Input::QueueMouseButton(int button, bool down, glm::vec2 position) {
  queued_.push_back({Event::Type::Mouse, Key::Escape, button, down, position, {}});
}

void Input::QueueMouseMove(glm::vec2 position) {
  queued_.push_back({Event::Type::Move, Key::Escape, 0, false, position, {}});
}

void Input::QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
  // The finger id travels in the button field, where ApplyTouch reads it.
  Event e{Event::Type::Touch, Key::Escape, fingerId, false, position, phase};
  queued_.push_back(e);
}

// A finger first heard of through a move is still entered as Began, so game code sees a press.
void Input::ApplyTouch(const Event& e) {
  const bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.button; });
  if (it == touches_.end()) {
    // The end of a touch never seen to begin would leave it held for ever.
    if (!ending) touches_.push_back({e.button, e.position, TouchPhase::Began});
    return;
  }
  it->position = e.position;
  // A move in the frame of the press updates the position but keeps Began, which would otherwise
  // be missed.
  if (it->phase != TouchPhase::Began) {
    it->phase = e.phase;
  } else if (ending) {
    // Began this frame: the frame sees the press, and the end arrives next frame.
    endingNextFrame_.push_back({e.button, e.phase});
  }
}

void Input::BeginFrame() {
  downThisFrame_.clear();
  mouseDownThisFrame_.clear();
  mouseUpThisFrame_.clear();
  // Touches that ended last frame are gone; the rest are stationary until they move.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
  // Must follow the reset to Stationary, which would overwrite these phases. A tap within one
  // frame thus reads Began, then Ended in the next frame, and is removed in the one after.
  for (const auto& [fingerId, phase] : endingNextFrame_)
    for (auto& t : touches_)
      if (t.fingerId == fingerId) t.phase = phase;
  endingNextFrame_.clear();

  // Runs before the events apply, and is skipped for a frame without events.
  if (observer_ && !queued_.empty()) observer_(queued_);
  for (const Event& e : queued_) {
    switch (e.type) {
      case Event::Type::Key:
        if (e.down) {
          // A repeated down event for a held key is not a new press.
          if (!held_.count(e.key)) downThisFrame_.insert(e.key);
          held_.insert(e.key);
        } else {
          held_.erase(e.key);
        }
        break;
      case Event::Type::Mouse:
        mousePosition_ = e.position;
        if (e.down) {
          if (!mouseHeld_.count(e.button)) mouseDownThisFrame_.insert(e.button);
          mouseHeld_.insert(e.button);
        } else if (mouseHeld_.erase(e.button) > 0) {
          mouseUpThisFrame_.insert(e.button);
        }
        break;
      case Event::Type::Move:
        mousePosition_ = e.position;
        break;
      case Event::Type::Touch:
        ApplyTouch(e);
        break;
    }
  }
  queued_.clear();
}

}  // namespace curbside
