#include "device/UAHandler.h"

#include "platform/animation/Animator.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

void UAHandler::Describe(FieldTable<UAHandler>& t) {
  t.Field("MouseCursorHandImage", &UAHandler::MouseCursorHandImage)
      .Field("FingerAnim", &UAHandler::FingerAnim)
      .Field("ShowCursorOnlyWhenPressing", &UAHandler::ShowCursorOnlyWhenPressing);
}

void UAHandler::OnStart() {
  if (ShowCursorOnlyWhenPressing) ShowHand(false);
  engine().input().SetCursorVisible(false);
}

void UAHandler::ShowHand(bool visible) {
  if (Image* hand = MouseCursorHandImage.Get()) hand->gameObject().SetActive(visible);
}

void UAHandler::FollowMouse(Image& hand) {
  Canvas* canvas = hand.gameObject().GetComponentInParent<Canvas>();
  auto* rect = canvas ? canvas->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  // Overlay canvases have no camera: the mouse pixel maps straight into the canvas's rect, and
  // the layout turns the transform move into the hand's anchored position.
  const glm::vec2 local = rect->ScreenToLocal(engine().input().MousePosition());
  hand.transform().SetPosition(canvas->transform().TransformPoint(glm::vec3(local, 0.0f)));
}

void UAHandler::OnTick() {
  // 1. the hand follows the mouse
  if (Image* hand = MouseCursorHandImage.Get()) FollowMouse(*hand);

  // 2. press and release
  const Input& input = engine().input();
  bool down = false;
  if (input.GetMouseButtonDown(0)) {
    if (ShowCursorOnlyWhenPressing) ShowHand(true);
    down = true;
  } else if (input.GetMouseButtonUp(0)) {
    if (ShowCursorOnlyWhenPressing) ShowHand(false);
    down = false;
  } else {
    return;
  }

  // 3. the finger animation
  if (Animator* finger = FingerAnim.Get()) finger->SetBool("Down", down);
}

}  // namespace curbside
