#pragma once
#include <cstdint>

#include <glm/vec4.hpp>

#include "framework/GameEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace curbside {

class BusComponent;
class SpriteRenderer;
class WorldText;
template <class Owner>
class FieldTable;

// What a bus shows of its arrival and boarding: a dip and rock on its springs as it brakes into
// the stop, a seat counter ("5/8") on its roof, a small bounce on its springs as each passenger
// is counted, and a honk once it is full. When the level is lost
// while it waits unfilled, its counter turns red and grows: this is the bus that could not be
// filled. It sits beside the
// BusComponent and only watches its count; when the bus arrives, leaves and boards stays the
// bus's own. Presentation only.
class BusDisplay : public Component {
 public:
  static constexpr float kBoardingBounce = 0.12f;  // share of the figures' squash the bus gives
  // Braking into the stop the bus dips its nose, deepest as it stops, and rocks back level.
  static constexpr float kArrivalRockDegrees = 5.0f;
  static constexpr float kArrivalRockDelay = 0.135f;  // seconds after it sets off for the stop

  Ref<WorldText> Seats;
  Ref<SpriteRenderer> Back;  // the counter's disc
  static constexpr glm::vec4 kBackColor{0.1f, 0.13f, 0.25f, 0.9f};
  static constexpr glm::vec4 kUnfilledColor{0.9f, 0.16f, 0.16f, 1.0f};

  static void Describe(FieldTable<BusDisplay>& t);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnLateTick() override;
  void OnDestroyed() override;

 private:
  Ref<BusComponent> _bus;
  std::int32_t _shown = -1;  // the count on the counter; -1 before the first tick
  bool _honked = false;

  void OnFailed(GameEvents::Failed e);
  void Mark(bool unfilled);
};

}  // namespace curbside
