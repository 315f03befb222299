/*
 * Polls the bus's passenger count every late tick and, only when it differs from the count last
 * shown, rewrites the counter, bounces the springs and may honk. A lost level comes in separately,
 * as a message that marks the counter until the object is next enabled. Enabling does not reset
 * the remembered count, so a reused bus is recognised by its count dropping.
 */
#include "presentation/BusDisplay.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/MessageBusStatic.h"
#include "platform/animation/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/WorldText.h"
#include "presentation/SoundManager.h"
#include "transport/BusComponent.h"

namespace curbside {

void BusDisplay::Describe(FieldTable<BusDisplay>& t) { t.Field("Seats", &BusDisplay::Seats).Field("Back", &BusDisplay::Back); }

void BusDisplay::OnCreated() {
  _bus = gameObject().GetComponent<BusComponent>();
  MessageBusStatic::Bus().Bind<GameEvents::Failed>(this, &BusDisplay::OnFailed);
}

// A bus taken from the pool again starts unmarked.
void BusDisplay::OnEnabled() { Mark(false); }

// The bus sets off for the stop as it starts (BusComponent::GoToBusStop).
void BusDisplay::OnStart() {
  if (Animator* springs = gameObject().GetComponent<Animator>()) springs->Rock(kArrivalRockDelay, kArrivalRockDegrees);
}

void BusDisplay::OnDestroyed() { MessageBusStatic::Bus().UnBind<GameEvents::Failed>(this, &BusDisplay::OnFailed); }

void BusDisplay::OnFailed(GameEvents::Failed) {
  const BusComponent* bus = _bus.Get();
  // The binding lasts until destruction, so a switched-off bus hears the message too and is
  // filtered out here.
  if (bus && gameObject().ActiveInHierarchy() && !bus->IsDrivingAway() && !bus->ReadyToLeave()) Mark(true);
}

void BusDisplay::Mark(bool unfilled) {
  SpriteRenderer* back = Back.Get();
  if (!back) return;
  back->Color = unfilled ? kUnfilledColor : kBackColor;
  // Set outright rather than multiplied, so marking twice does not grow the counter further.
  if (GameObject* counter = back->gameObject().Parent()) counter->transform().SetLocalScale(glm::vec3(unfilled ? 1.5f : 1.0f));
}

void BusDisplay::OnLateTick() {
  const BusComponent* bus = _bus.Get();
  if (!bus) return;
  const std::int32_t count = bus->CurrentCharacters();
  if (count == _shown) return;
  // A pooled bus starts again from nobody.
  if (count < _shown || _shown < 0) _honked = false;
  // The first reading, from -1, only fills in the counter, without bounce or honk.
  const bool boarded = _shown >= 0 && count > _shown;
  _shown = count;

  // Passengers past its seats stand; the counter counts seats.
  if (WorldText* seats = Seats.Get())
    seats->Content = fmt::format("{}/{}", std::min(count, bus->MinimumCapacity), bus->MinimumCapacity);
  if (boarded)
    if (Animator* springs = gameObject().GetComponent<Animator>()) springs->Squash(0.0f, kBoardingBounce);
  // With 8 seats, a jump from 7 to 9 still honks; a tenth passenger then only bounces the bus.
  if (boarded && !_honked && count >= bus->MinimumCapacity) {
    _honked = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayHornSound();
  }
}

}  // namespace curbside
