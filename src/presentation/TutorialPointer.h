#pragma once
#include "board/ItemTypesEnum.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace curbside {

class ItemContainer;
class RectTransform;
class TutorialHandler;
template <class Owner>
class FieldTable;

// A pointing hand that shows a tutorial step's move: while the step's hint is shown and the
// step asks for one colour, the hand taps again and again on a pickable stack of that colour
// (the front row first, then from the left), and hides otherwise. It sits beside the
// TutorialHandler; Hand is an overlay image whose pivot is the fingertip. Presentation only:
// it reads the tutorial and the board and changes neither.
class TutorialPointer : public Component {
 public:
  static constexpr float kTapSeconds = 1.1f;   // one tap of the hand, scaled time
  static constexpr float kReachPixels = 0.06f;  // share of the screen height the hand travels

  Ref<RectTransform> Hand;

  static void Describe(FieldTable<TutorialPointer>& t);

 protected:
  void OnCreated() override;
  void OnLateTick() override;

 private:
  // The colour the hand points to now; None when the hint is hidden or any colour goes.
  ItemTypesEnum PointedColour() const;
  // The stack the hand points to; null when no stack of `colour` may be picked.
  ItemContainer* Target(ItemTypesEnum colour) const;
  void Show(bool shown);

  Ref<TutorialHandler> _tutorial;
};

}  // namespace curbside
