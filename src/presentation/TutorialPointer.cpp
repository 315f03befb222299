/*
 * Each late tick runs one chain afresh: the tutorial's current step gives a colour, the colour
 * gives a stack, and the main camera turns the stack's position into a screen point for the hand.
 * A gap anywhere in the chain hides the hand. The tapping motion comes from level time alone, so
 * no animation state is kept between ticks.
 */
#include "presentation/TutorialPointer.h"

#include <cmath>

#include "board/ItemContainer.h"
#include "flow/TutorialHandler.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

void TutorialPointer::Describe(FieldTable<TutorialPointer>& t) { t.Field("Hand", &TutorialPointer::Hand); }

void TutorialPointer::OnCreated() { _tutorial = gameObject().GetComponent<TutorialHandler>(); }

ItemTypesEnum TutorialPointer::PointedColour() const {
  const TutorialHandler* tutorial = _tutorial.Get();
  if (!tutorial || tutorial->TutoCompleted()) return ItemTypesEnum::None;
  const std::int32_t step = tutorial->Step();
  // Steps count from 1: step 1 reads TutorialSteps[0], while 0 or a step past the end points at
  // nothing.
  if (step < 1 || step > static_cast<std::int32_t>(tutorial->TutorialSteps.size())) return ItemTypesEnum::None;
  // An accepted pick hides the hint while its colour rule holds on: the hand goes with the hint.
  const GameObject* hint = tutorial->TutorialSteps[static_cast<std::size_t>(step - 1)].UI.Get();
  if (!hint || !hint->ActiveInHierarchy()) return ItemTypesEnum::None;
  return tutorial->GetRequiredColor();
}

ItemContainer* TutorialPointer::Target(ItemTypesEnum colour) const {
  ItemContainer* best = nullptr;
  // Exit-group stacks come first, then the smaller y, then the smaller x: (3, 0) beats (0, 1).
  auto before = [](const ItemContainer& a, const ItemContainer& b) {
    if (a.ExitGroup != b.ExitGroup) return a.ExitGroup;
    const GridPosition pa = a.GetGridPos(), pb = b.GetGridPos();
    return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
  };
  for (ItemContainer* stack : engine().scenes().FindObjectsOfType<ItemContainer>()) {
    if (stack->Empty() || !stack->CanPick || stack->GetItemType() != colour) continue;
    if (!best || before(*stack, *best)) best = stack;
  }
  return best;
}

void TutorialPointer::Show(bool shown) {
  if (RectTransform* hand = Hand.Get(); hand && hand->gameObject().ActiveSelf() != shown) hand->gameObject().SetActive(shown);
}

void TutorialPointer::OnLateTick() {
  RectTransform* hand = Hand.Get();
  if (!hand) return;
  const ItemTypesEnum colour = PointedColour();
  ItemContainer* target = colour == ItemTypesEnum::None ? nullptr : Target(colour);
  const Camera* camera = target ? Camera::Main(engine()) : nullptr;
  // The camera is looked up only for a found target, so past this check both pointers are set.
  Show(camera != nullptr);
  if (!camera) return;

  // The fingertip comes down onto the stack's middle, rests there a moment as if pressing, and
  // lifts off again.
  const glm::vec3 at = camera->WorldToScreenPoint(target->transform().Position() + glm::vec3(0.0f, 0.5f, 0.0f));
  const float phase = std::fmod(time().TimeSinceLevelLoad() / kTapSeconds, 1.0f);
  // Falls from 1 to 0 by phase 0.55, stays 0 until 0.75, then climbs back to 1, so the next cycle
  // starts without a jump.
  const float away = phase < 0.55f ? 1.0f - phase / 0.55f : phase < 0.75f ? 0.0f : (phase - 0.75f) / 0.25f;
  const float reach = engine().screen().Size().y * kReachPixels;
  // On a screen 1000 pixels high, reach is 60: the hand starts 24 right of and 60 below the point.
  hand->SetScreenPosition({at.x + reach * 0.4f * away, at.y - reach * away});
  const float press = phase >= 0.55f && phase < 0.75f ? 0.9f : 1.0f;
  hand->transform().SetLocalScale(glm::vec3(press, press, 1.0f));
}

}  // namespace curbside
