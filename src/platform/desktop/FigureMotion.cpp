#include "platform/desktop/FigureMotion.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace curbside {

glm::mat4 FigureMotion::Offset(Flags flags, float stepPhase) {
  glm::mat4 offset(1.0f);
  if (flags.sit) {
    // A seated figure keeps still whatever its walk flag says.
    offset = glm::translate(offset, {0.0f, -kSitDrop, 0.0f});
  } else if (flags.walk) {
    // Highest where the legs pass each other, leaning onto the foot that carries the weight.
    offset = glm::translate(offset, {0.0f, kStepBob * std::abs(std::cos(stepPhase)), 0.0f});
    offset = glm::rotate(offset, glm::radians(kSwayDegrees * std::sin(stepPhase)), {0.0f, 0.0f, 1.0f});
    offset = glm::rotate(offset, glm::radians(4.0f), {1.0f, 0.0f, 0.0f});  // leans into the walk
  }
  if (flags.down) offset = glm::translate(glm::mat4(1.0f), {0.0f, -kDownDrop, 0.0f}) * offset;
  return offset;
}

glm::mat4 FigureMotion::Shake(float age, float seconds) {
  if (age < 0.0f || seconds <= 0.0f) return glm::mat4(1.0f);
  const float fade = 1.0f - age / seconds;
  const float x = kShakeWidth * fade * std::sin(6.2831853f * kShakesPerSecond * age);
  return glm::translate(glm::mat4(1.0f), {x, 0.0f, 0.0f});
}

glm::mat4 FigureMotion::PickableLift(float seconds) {
  const float wave = 0.5f - 0.5f * std::cos(6.2831853f * seconds / kPickableBobSeconds);
  return glm::translate(glm::mat4(1.0f), {0.0f, kPickableLift + kPickableBob * wave, 0.0f});
}

glm::mat4 FigureMotion::Squash(float age, float seconds, float strength) {
  if (age < 0.0f || seconds <= 0.0f) return glm::mat4(1.0f);
  // A damped spring: down first, then a smaller overshoot up, then still.
  const float t = age / seconds;
  const float spring = -kSquash * strength * std::exp(-4.0f * t) * std::cos(6.2831853f * 1.5f * t);
  const float height = 1.0f + spring;
  const float width = 1.0f / std::sqrt(std::max(height, 0.2f));  // keeps its volume
  return glm::scale(glm::mat4(1.0f), {width, height, width});
}

namespace {

constexpr float kRockTurnsPerSecond = 1.8f;

// The rock's swing before its size: a sine dying out, and faded to nothing at `seconds`.
float RockSwing(float age, float seconds) {
  const float fade = 1.0f - age / seconds;
  return std::exp(-3.0f * age) * fade * std::sin(6.2831853f * kRockTurnsPerSecond * age);
}

}  // namespace

float FigureMotion::RockPitch(float age, float seconds, float degrees) {
  if (age < 0.0f || seconds <= 0.0f || age >= seconds) return 0.0f;
  // Deepest a quarter turn in (about 0.14 s), by `degrees`; a fifth of that back up, then still.
  const float deepest = RockSwing(0.25f / kRockTurnsPerSecond, seconds);
  return -degrees * RockSwing(age, seconds) / deepest;
}

glm::mat4 FigureMotion::Rock(float age, float seconds, float degrees) {
  const float pitch = RockPitch(age, seconds, degrees);
  if (pitch == 0.0f) return glm::mat4(1.0f);
  return glm::rotate(glm::mat4(1.0f), glm::radians(pitch), {0.0f, 0.0f, 1.0f});
}

}  // namespace curbside
