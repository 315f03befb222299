#pragma once
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "framework/GameEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace curbside {

template <class T>
class FieldTable;
class BusComponent;
class RectTransform;
class Text;

// The passengers that win the level fly to the top bar: as the bus whose load reaches the
// objective pulls away, a chip with that load ("+8") rises from it to the objective counter,
// and as it lands on the won level the counter's badge swells and the number flashes gold,
// then both settle back. A chip that lands on a level not won after all just goes. A win no
// departing bus foretold (a forced one) sends the chip from the stop. Only watches the stop
// and reads the level's counters. Sits on the interface's root canvas, which holds the chip.
// Scaled time, so open settings hold it.
class ObjectiveGoalFlight : public Component {
 public:
  Ref<GameObject> Badge;  // the objective's box in the top bar; the chip lands on its centre
  Ref<Text> Counter;      // the objective number, flashed as the chip lands
  float FlySeconds = 0.55f;
  float PulseSeconds = 0.4f;
  float PulseGrowth = 0.22f;  // share the badge grows by at the top of the pulse
  glm::vec4 ChipColor{1.0f, 0.8f, 0.2f, 1.0f};
  glm::vec4 FlashColor{1.0f, 0.8f, 0.2f, 1.0f};

  static void Describe(FieldTable<ObjectiveGoalFlight>& t);

  bool Flying() const { return _phase == Phase::Flying; }
  bool Pulsing() const { return _phase == Phase::Pulsing; }

 protected:
  void OnCreated() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  enum class Phase { Idle, Flying, Pulsing, Done };

  void OnCompleted(GameEvents::Completed e);
  // The stop's bus has just left: whether its load will reach the objective when it is counted.
  void WatchTheStop();
  bool LoadWinsTheLevel(const BusComponent& bus) const;
  void Launch(std::int32_t passengers, glm::vec2 from);
  void Fly(float t);
  void Land();
  void Pulse(float t);

  Phase _phase = Phase::Idle;
  bool _won = false;
  Ref<BusComponent> _atStop;  // the stop's bus as last seen
  float _elapsed = 0.0f;  // s in the current phase
  glm::vec2 _from{0.0f}, _to{0.0f};  // screen pixels
  Ref<RectTransform> _chip;
  glm::vec2 _badgeSize{0.0f};
  float _counterSize = 0.0f;
  glm::vec4 _counterColor{1.0f};
};

}  // namespace curbside
