#pragma once
#include "platform/data/FieldTable.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/TweenManager.h"

namespace curbside {

// A one-shot flyer: placed at the screen point of its own 3D position, it waits, then flies to the
// centre of an interface element and destroys its object on arrival. Start and end share the
// screen-pixel plane of the overlay interface (see WorldToUIHelper).
class UIGoToObjective : public Component {
 public:
  static constexpr float kFlySeconds = 0.5f;  // scaled time, cubic ease-in-out

  float DelayBeforeGo = 0.5f;  // s, scaled, between placing the object and the flight

  static void Describe(FieldTable<UIGoToObjective>& t);

  // Starts the flight to endUIElement, which needs a RectTransform; needs a main camera. Without
  // either, a warning and nothing moves. A button or animation callback; no code calls it.
  void GoToUI(GameObject* endUIElement);

 protected:
  void OnDestroyed() override;

 private:
  Routine CoGoToUI(Ref<GameObject> endUIElement);

  TweenHandle _tween;  // the flight, once it has begun
};

}  // namespace curbside
