#include "presentation/WonLevelBusHider.h"

#include "framework/MessageBusStatic.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "transport/BusComponent.h"

namespace curbside {

void WonLevelBusHider::Describe(FieldTable<WonLevelBusHider>&) {}

void WonLevelBusHider::OnCreated() {
  MessageBusStatic::Bus().Bind<GameEvents::Completed>(this, &WonLevelBusHider::OnCompleted);
}

void WonLevelBusHider::OnDestroyed() {
  MessageBusStatic::Bus().UnBind<GameEvents::Completed>(this, &WonLevelBusHider::OnCompleted);
}

void WonLevelBusHider::OnCompleted(GameEvents::Completed) { _won = true; }

void WonLevelBusHider::OnLateTick() {
  if (!_won) return;
  // Every frame, after the ticks: whatever a bus or its boarders switch on is off again before the draw.
  for (BusComponent* bus : engine().scenes().FindObjectsOfType<BusComponent>())
    for (Renderer* renderer : bus->gameObject().GetComponentsInChildren<Renderer>())
      if (renderer->Enabled()) renderer->SetEnabled(false);
}

}  // namespace curbside
