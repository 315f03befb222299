#include "presentation/UIGoToObjective.h"

#include <glm/vec3.hpp>

#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "presentation/WorldToUIHelper.h"

namespace curbside {

void UIGoToObjective::Describe(FieldTable<UIGoToObjective>& t) {
  t.Field("DelayBeforeGo", &UIGoToObjective::DelayBeforeGo).Operation("GoToUI", &UIGoToObjective::GoToUI);
}

void UIGoToObjective::GoToUI(GameObject* endUIElement) { StartRoutine(CoGoToUI(endUIElement)); }

Routine UIGoToObjective::CoGoToUI(Ref<GameObject> endUIElement) {
  RectTransform* target = endUIElement ? endUIElement->GetComponent<RectTransform>() : nullptr;
  const Camera* camera = Camera::Main(engine());
  if (!target || !camera) {
    Debug::LogWarning(target ? "UIGoToObjective: no main camera" : "UIGoToObjective: target has no RectTransform",
                      this);
    co_return;
  }
  const auto [start, end] = WorldToUIHelper::GetStartEndPositions(gameObject(), *target, *camera);

  // An interface flyer is laid out first, so the layout takes the jump in rather than undoing it.
  if (auto* rect = gameObject().GetComponent<RectTransform>()) rect->ScreenRect();
  transform().SetPosition(glm::vec3(start, 0.0f));
  co_await WaitSeconds{DelayBeforeGo};

  Ref<GameObject> self = &gameObject();
  _tween = engine()
               .tweens()
               .MovePosition(gameObject(), glm::vec3(end, 0.0f), kFlySeconds)
               .SetEase(Ease::InOutCubic)
               .OnComplete([self] {
                 if (GameObject* o = self.Get()) o->scene().Destroy(o);
               });
}

void UIGoToObjective::OnDestroyed() {
  // Stopped, not finished: the arrival callback must not run for a flyer that is gone.
  if (_tween.IsActive()) _tween.Kill();
}

}  // namespace curbside
