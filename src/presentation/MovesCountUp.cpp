/*
 * Counts a label up from 0 in timed steps, ticking on each and chiming at the end. Enabling the
 * component resets the label, reads the level's moves once and starts a routine that works from
 * that number alone. A total of 0 skips the steps and goes on to the chime.
 */
#include "presentation/MovesCountUp.h"

#include <algorithm>
#include <string>

#include "board/LevelHandler.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "presentation/SoundManager.h"

namespace curbside {

void MovesCountUp::Describe(FieldTable<MovesCountUp>& t) {
  t.Field("Label", &MovesCountUp::Label)
      .Field("StartDelay", &MovesCountUp::StartDelay)
      .Field("StepSeconds", &MovesCountUp::StepSeconds)
      .Field("MaxSteps", &MovesCountUp::MaxSteps)
      .Field("ChimeDelay", &MovesCountUp::ChimeDelay);
}

std::int32_t MovesCountUp::StepsFor(std::int32_t total, std::int32_t maxSteps) {
  // The inner max keeps the upper bound at 1 or more, because std::clamp needs its bounds in
  // order.
  return std::clamp(total, 1, std::max(maxSteps, 1));
}

std::int32_t MovesCountUp::ValueAtStep(std::int32_t total, std::int32_t step, std::int32_t steps) {
  // Rounded to nearest, in 64 bits: the last step lands on the total exactly.
  const std::int64_t scaled = static_cast<std::int64_t>(total) * std::clamp(step, 0, steps);
  // Adding half the divisor does the rounding: 30 moves in 12 steps show (2 * 30 + 12) / 24 = 3 at
  // step 1 and 30 at step 12.
  return static_cast<std::int32_t>((2 * scaled + steps) / (2 * static_cast<std::int64_t>(steps)));
}

void MovesCountUp::OnCreated() {
  if (!Label) Label = gameObject().GetComponent<Text>();
}

void MovesCountUp::OnEnabled() {
  // Shown afresh each time the panel opens.
  Show(0);
  StartRoutine(Count(MovesLeft()));
}

std::int32_t MovesCountUp::MovesLeft() const {
  const LevelHandler* level = engine().scenes().FindObjectOfType<LevelHandler>();
  return level ? std::max(level->Moves, 0) : 0;
}

void MovesCountUp::Show(std::int32_t value) {
  if (Text* label = Label.Get()) label->Content = std::to_string(value);
}

Routine MovesCountUp::Count(std::int32_t total) {
  co_await WaitSeconds{StartDelay};
  if (total > 0) {
    const std::int32_t steps = StepsFor(total, MaxSteps);
    for (std::int32_t step = 1; step <= steps; ++step) {
      Show(ValueAtStep(total, step, steps));
      SoundManager::PlayCountTick(step - 1);
      // The last step has no wait of its own, so only ChimeDelay separates the final tick from the
      // chime.
      if (step < steps) co_await WaitSeconds{StepSeconds};
    }
  }
  co_await WaitSeconds{ChimeDelay};
  SoundManager::PlayChimeSound();
}

}  // namespace curbside
