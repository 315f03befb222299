/*
 * Answers whether the pointer is over the interface, stopping at the first touch that is.
 */
#include "flow/GameUtils.h"

#include "platform/engine/Engine.h"

namespace curbside {

bool GameUtils::IsPointerOverUIObject(Engine& engine, GameObject*& go) {
  const Input& input = engine.input();
  const EventSystem& events = engine.eventSystem();
  bool over = false;
  if (input.TouchCount() > 0) {
    for (const Touch& touch : input.Touches()) {
      if (events.IsPointerOverGameObject(touch.fingerId)) {
        over = true;
        break;
      }
    }
  } else {
    over = events.IsPointerOverGameObject();
  }
  // Assigned on both outcomes, so the caller's old pointer never survives the call.
  go = over ? events.CurrentSelectedGameObject() : nullptr;
  return over;
}

}  // namespace curbside
