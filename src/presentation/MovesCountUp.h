#pragma once
#include <cstdint>

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace curbside {

template <class T>
class FieldTable;
class Text;

// The moves left on the completion panel, counted up from 0 when the panel shows: one step
// every StepSeconds with a tick a little higher than the last, then a chime. Many moves are
// counted in at most MaxSteps steps, so the count never drags. Reads the level handler's moves
// (0 when there is none, or when they are negative); writes only its label and plays sounds.
class MovesCountUp : public Component {
 public:
  Ref<Text> Label;               // the number; this object's own Text when not set
  float StartDelay = 0.25f;      // s, scaled, from the panel showing to the first step
  float StepSeconds = 0.1f;      // s, scaled; the sound manager plays a clip at most every 0.1 s
  std::int32_t MaxSteps = 12;    // [Limit: >= 1]
  float ChimeDelay = 0.15f;      // s, scaled, after the last step

  static void Describe(FieldTable<MovesCountUp>& t);

  // The number shown after `step` of `steps` steps of a count to `total`. [Limit: steps >= 1]
  static std::int32_t ValueAtStep(std::int32_t total, std::int32_t step, std::int32_t steps);
  // How many steps a count to `total` takes: one per move, at most maxSteps.
  static std::int32_t StepsFor(std::int32_t total, std::int32_t maxSteps);

 protected:
  void OnCreated() override;
  void OnEnabled() override;

 private:
  std::int32_t MovesLeft() const;
  void Show(std::int32_t value);
  Routine Count(std::int32_t total);
};

}  // namespace curbside
