#pragma once
#include <glm/vec2.hpp>

namespace curbside {

class Input;

// A tap as a mouse gives it to the game: button 0 goes down at a screen point in one frame and
// comes up at the same point in the next, so the interface and the board see a whole click.
class PointerTap {
 public:
  // Queues the press (pixels, bottom-left origin) for the coming frame.
  void Press(Input& input, glm::vec2 point);
  // Call before every frame: lifts a press queued before the previous frame. True when it did.
  bool ReleaseIfPressed(Input& input);

 private:
  bool pressed_ = false;
  glm::vec2 point_{0.0f};
};

}  // namespace curbside
