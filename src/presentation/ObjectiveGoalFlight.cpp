/*
 * Runs a small state machine, advanced once per tick, that flies a chip to the objective badge and
 * then pulses the badge. While idle and not yet won, each tick compares the stop's bus with the
 * one seen before and launches on a winning departure; the completion message launches from the
 * stop if nothing has flown yet. Landing checks the won flag: set, it leads to the pulse and then
 * Done, which is final; unset, it returns to Idle and the watch resumes.
 */
#include "presentation/ObjectiveGoalFlight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "board/LevelHandler.h"
#include "framework/MessageBusStatic.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/WorldToUIHelper.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"

namespace curbside {

namespace {

constexpr float kChipSide = 150.0f;       // canvas units, at the start
constexpr float kChipPopScale = 0.4f;     // of its full size, as it leaves the bus
constexpr float kChipEndScale = 0.6f;     // of its full size, as it lands
constexpr float kPopShare = 0.2f;         // of the flight spent popping out
constexpr float kChipFontSize = 64.0f;    // canvas units
constexpr float kArcLift = 0.18f;         // sideways bow of the path, a share of its length
const glm::vec4 kChipInk{0.1f, 0.13f, 0.25f, 1.0f};

}  // namespace

void ObjectiveGoalFlight::Describe(FieldTable<ObjectiveGoalFlight>& t) {
  t.Field("Badge", &ObjectiveGoalFlight::Badge)
      .Field("Counter", &ObjectiveGoalFlight::Counter)
      .Field("FlySeconds", &ObjectiveGoalFlight::FlySeconds)
      .Field("PulseSeconds", &ObjectiveGoalFlight::PulseSeconds)
      .Field("PulseGrowth", &ObjectiveGoalFlight::PulseGrowth)
      .Field("ChipColor", &ObjectiveGoalFlight::ChipColor)
      .Field("FlashColor", &ObjectiveGoalFlight::FlashColor);
}

void ObjectiveGoalFlight::OnCreated() {
  MessageBusStatic::Bus().Bind<GameEvents::Completed>(this, &ObjectiveGoalFlight::OnCompleted);
}

void ObjectiveGoalFlight::OnDestroyed() {
  MessageBusStatic::Bus().UnBind<GameEvents::Completed>(this, &ObjectiveGoalFlight::OnCompleted);
}

void ObjectiveGoalFlight::OnCompleted(GameEvents::Completed) {
  // Set before the phase check, so a chip already in the air finds the flag when it lands and goes
  // on to the pulse. It also ends the watch on the stop.
  _won = true;
  if (_phase != Phase::Idle) return;
  const BusStopComponent* stop = BusStopComponent::Instance();
  const Camera* camera = Camera::Main(engine());
  if (!stop || !camera) return;
  // A count of 0 leaves the chip without a number, as no bus load belongs to this win.
  Launch(0, WorldToUIHelper::Calculate3DObjectPosition(stop->transform(), *camera));
}

// Predicts the win before the level has counted the load: with 40 of 48 counted, a bus carrying 8
// gives true. The sum is made in 64 bits so it cannot overflow, and a level already completed
// gives false.
bool ObjectiveGoalFlight::LoadWinsTheLevel(const BusComponent& bus) const {
  const LevelHandler* level = engine().scenes().FindObjectOfType<LevelHandler>();
  // The same sum the level makes when the bus has driven off.
  return level && !level->IsCompleted() &&
         static_cast<std::int64_t>(level->ObjectiveCounter) + bus.CurrentCharacters() >= level->ObjectiveAmount;
}

void ObjectiveGoalFlight::WatchTheStop() {
  const BusStopComponent* stop = BusStopComponent::Instance();
  BusComponent* current = stop ? stop->CurrentBus() : nullptr;
  BusComponent* seen = _atStop.Get();
  // Stored before the early returns, so each departure is judged in one tick only, whatever the
  // outcome.
  _atStop = current;
  if (!seen || seen == current || !seen->IsDrivingAway() || !LoadWinsTheLevel(*seen)) return;
  const Camera* camera = Camera::Main(engine());
  if (camera) Launch(seen->CurrentCharacters(), WorldToUIHelper::Calculate3DObjectPosition(seen->transform(), *camera));
}

void ObjectiveGoalFlight::Launch(std::int32_t passengers, glm::vec2 from) {
  RectTransform* badge = Badge ? Badge->GetComponent<RectTransform>() : nullptr;
  if (!badge) return;
  _from = from;
  _to = WorldToUIHelper::CalculateUIPosition(*badge);
  // The resting size, font size and colour are taken here, before a pulse alters them; Pulse
  // scales from these values and not from the current ones, so the growth never accumulates.
  _badgeSize = badge->SizeDelta;
  if (const Text* counter = Counter.Get()) {
    _counterSize = counter->FontSize;
    _counterColor = counter->Color;
  }

  GameObject* object = scene().CreateGameObject("GoalChip", &gameObject());
  auto* rect = object->AddComponent<RectTransform>();
  rect->AnchorMin = rect->AnchorMax = glm::vec2(0.0f);
  rect->SizeDelta = glm::vec2(kChipSide);
  auto* disc = object->AddComponent<Image>();
  disc->Sprite = "Circle";
  disc->Color = ChipColor;
  // Keeps the chip from catching taps meant for what lies beneath it.
  disc->RaycastTarget = false;
  auto* label = object->AddComponent<Text>();
  label->Content = passengers > 0 ? "+" + std::to_string(passengers) : "";
  label->FontSize = kChipFontSize;
  label->Color = kChipInk;
  _chip = rect;
  _phase = Phase::Flying;
  _elapsed = 0.0f;
  // Places and sizes the chip at once, so it is not left at its default position until the next
  // step.
  Fly(0.0f);
}

void ObjectiveGoalFlight::OnTick() {
  // Runs before the phase test, so a flight launched here already advances by this tick's time.
  if (_phase == Phase::Idle && !_won) WatchTheStop();
  if (_phase != Phase::Flying && _phase != Phase::Pulsing) return;
  _elapsed += time().DeltaTime();
  if (_phase == Phase::Flying) {
    // A FlySeconds of 0 fails this test and lands directly, so the division below never sees a
    // zero. PulseSeconds is guarded the same way.
    if (_elapsed < FlySeconds) {
      Fly(_elapsed / FlySeconds);
      return;
    }
    Land();
    return;
  }
  if (_elapsed < PulseSeconds) {
    Pulse(_elapsed / PulseSeconds);
    return;
  }
  // The tick that ends the pulse rarely falls exactly on 1, so this last call puts the badge and
  // counter back to their resting values.
  Pulse(1.0f);
  _phase = Phase::Done;
}

void ObjectiveGoalFlight::Fly(float t) {
  RectTransform* chip = _chip.Get();
  if (!chip) return;
  const float eased = Evaluate(Ease::InOutCubic, t);
  // A gentle bow to the side, so the chip swings up rather than sliding along a ruler.
  const glm::vec2 path = _to - _from;
  const glm::vec2 across(-path.y, path.x);
  // The sine is 0 at both ends, so the bow changes neither the start nor the landing point. It
  // peaks halfway: a path 1000 pixels long bends 180 pixels aside.
  const glm::vec2 at = _from + path * eased + across * (kArcLift * std::sin(3.14159265f * eased));
  // Pops out of the bus, then shrinks on its way into the box.
  const float scale = t < kPopShare ? glm::mix(kChipPopScale, 1.0f, Evaluate(Ease::OutQuad, t / kPopShare))
                                    : glm::mix(1.0f, kChipEndScale, (t - kPopShare) / (1.0f - kPopShare));
  // The size follows raw t while the position follows the eased value. At t = 0.6 the shrink is
  // half done, so the scale is 0.8 and the side 120.
  chip->SizeDelta = glm::vec2(kChipSide * scale);
  chip->SetScreenPosition(at);
}

void ObjectiveGoalFlight::Land() {
  if (RectTransform* chip = _chip.Get()) scene().Destroy(&chip->gameObject());
  _chip = nullptr;
  if (!_won) {
    _phase = Phase::Idle;
    return;
  }
  _phase = Phase::Pulsing;
  _elapsed = 0.0f;
  Pulse(0.0f);
}

void ObjectiveGoalFlight::Pulse(float t) {
  // Up fast, down slower: a swell that settles exactly where it started.
  const float swell = t < 0.3f ? Evaluate(Ease::OutQuad, t / 0.3f) : 1.0f - Evaluate(Ease::InOutCubic, (t - 0.3f) / 0.7f);
  // Both branches of the swell meet at 1 when t = 0.3, so there is no jump; with a growth of 0.22
  // the badge then stands at 1.22 times its resting size.
  if (RectTransform* badge = Badge ? Badge->GetComponent<RectTransform>() : nullptr)
    badge->SizeDelta = _badgeSize * (1.0f + PulseGrowth * swell);
  if (Text* counter = Counter.Get()) {
    counter->FontSize = _counterSize * (1.0f + PulseGrowth * swell);
    counter->Color = glm::mix(_counterColor, FlashColor, swell);
  }
}

}  // namespace curbside
