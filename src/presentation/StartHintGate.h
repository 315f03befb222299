#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace curbside {

template <class Owner>
class FieldTable;

// One instruction at a time: the start screen's general hint shows only on a level without a
// tutorial, whose own hints say what to do. It sits on the start screen and ticks while that
// screen is shown. Presentation only.
class StartHintGate : public Component {
 public:
  Ref<GameObject> Hint;

  static void Describe(FieldTable<StartHintGate>& t);

 protected:
  void OnLateTick() override;
};

}  // namespace curbside
