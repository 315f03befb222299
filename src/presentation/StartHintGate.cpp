/*
 * Each late tick searches the loaded scenes for a TutorialHandler and switches the hint on when
 * none is found, off otherwise, writing only on a change.
 */
#include "presentation/StartHintGate.h"

#include "flow/TutorialHandler.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

void StartHintGate::Describe(FieldTable<StartHintGate>& t) { t.Field("Hint", &StartHintGate::Hint); }

void StartHintGate::OnLateTick() {
  GameObject* hint = Hint.Get();
  if (!hint) return;
  const bool shown = engine().scenes().FindObjectOfType<TutorialHandler>() == nullptr;
  if (hint->ActiveSelf() != shown) hint->SetActive(shown);
}

}  // namespace curbside
