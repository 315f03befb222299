#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <set>
#include <utility>
#include <vector>

namespace curbside {

enum class Key { Escape, F11, R, Space, Enter };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};  // pixels, origin at the bottom-left of the screen
  TouchPhase phase = TouchPhase::Began;
};

// This frame's keys, mouse and touches. A back end (the window or a script) feeds events between
// frames; BeginFrame turns them into this frame's state (frame stage 1).
class Input {
 public:
  // Queries for game code. A key pressed and released between two frames reads held for the
  // frame that sees it go down, so a quick tap is never lost.
  bool GetKey(Key key) const { return held_.count(key) > 0 || downThisFrame_.count(key) > 0; }
  bool GetKeyDown(Key key) const { return downThisFrame_.count(key) > 0; }
  bool GetMouseButton(int button) const { return mouseHeld_.count(button) > 0; }
  bool GetMouseButtonDown(int button) const { return mouseDownThisFrame_.count(button) > 0; }
  // Released this frame (a press and release within one frame count as both down and up).
  bool GetMouseButtonUp(int button) const { return mouseUpThisFrame_.count(button) > 0; }
  glm::vec2 MousePosition() const { return mousePosition_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  const std::vector<Touch>& Touches() const { return touches_; }
  // Mouse button 0 or the first touch went down this frame.
  bool PrimaryPointerDown() const;
  glm::vec2 PrimaryPointerPosition() const;
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

  // Events from a back end, taken into account at the next BeginFrame.
  void QueueKey(Key key, bool down);
  void QueueMouseButton(int button, bool down, glm::vec2 position);
  void QueueMouseMove(glm::vec2 position);
  void QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position);

  // One queued event as BeginFrame takes it (button holds the finger id of a touch).
  struct Event {
    enum class Type { Key, Mouse, Move, Touch } type = Type::Key;
    Key key = Key::Escape;
    int button = 0;
    bool down = false;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
  };
  void Queue(const Event& event) { queued_.push_back(event); }
  // Drops what the back ends queued since the last frame (a replay plays its own input instead).
  void DiscardQueued() { queued_.clear(); }
  // Called by BeginFrame with the events this frame takes, before they apply (a recorder
  // listens here). Empty to stop listening.
  using FrameEventsObserver = std::function<void(const std::vector<Event>&)>;
  void SetFrameEventsObserver(FrameEventsObserver observer) { observer_ = std::move(observer); }

  void BeginFrame();

 private:
  void ApplyTouch(const Event& e);

  std::vector<Event> queued_;
  std::set<Key> held_, downThisFrame_;
  std::set<int> mouseHeld_, mouseDownThisFrame_, mouseUpThisFrame_;
  glm::vec2 mousePosition_{0.0f};
  std::vector<Touch> touches_;
  std::vector<std::pair<int, TouchPhase>> endingNextFrame_;  // finger id, Ended or Canceled
  bool cursorVisible_ = true;
  FrameEventsObserver observer_;
};

}  // namespace curbside
