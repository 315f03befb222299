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
class RectTransform;
class Text;

// The passengers that win the level fly to the top bar: when the level is won, a chip ("+8",
// the last bus's load) rises from the bus stop to the objective counter, and as it lands the
// counter's badge swells and the number flashes gold, then both settle back. Sits on the
// interface's root canvas, which holds the chip. Scaled time, so open settings hold it.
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
  void Launch(std::int32_t passengers, glm::vec2 from);
  void Fly(float t);
  void Land();
  void Pulse(float t);

  Phase _phase = Phase::Idle;
  float _elapsed = 0.0f;  // s in the current phase
  glm::vec2 _from{0.0f}, _to{0.0f};  // screen pixels
  Ref<RectTransform> _chip;
  glm::vec2 _badgeSize{0.0f};
  float _counterSize = 0.0f;
  glm::vec4 _counterColor{1.0f};
};

}  // namespace curbside
