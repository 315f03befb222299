/*
 * Queues button 0 down at a point and remembers it, so that a later call queues one matching
 * release there.
 */
#include "app/PointerTap.h"

#include "platform/input/Input.h"

namespace curbside {

void PointerTap::Press(Input& input, glm::vec2 point) {
  input.QueueMouseButton(0, true, point);
  point_ = point;
  pressed_ = true;
}

bool PointerTap::ReleaseIfPressed(Input& input) {
  if (!pressed_) return false;
  input.QueueMouseButton(0, false, point_);
  pressed_ = false;
  return true;
}

}  // namespace curbside
