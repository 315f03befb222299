#include "platform/desktop/FigureMotion.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace curbside {

glm::mat4 FigureMotion::Offset(Flags flags, float seconds, float phase) {
  glm::mat4 offset(1.0f);
  if (flags.sit) {
    // A seated figure keeps still whatever its walk flag says.
    offset = glm::translate(offset, {0.0f, -kSitDrop, 0.0f});
  } else if (flags.walk) {
    // One half-wave of the sine per step: up on every step, leaning on alternate feet.
    const float wave = std::sin(glm::pi<float>() * kStepsPerSecond * seconds + phase);
    offset = glm::translate(offset, {0.0f, kStepBob * std::abs(wave), 0.0f});
    offset = glm::rotate(offset, glm::radians(kSwayDegrees * wave), {0.0f, 0.0f, 1.0f});
    offset = glm::rotate(offset, glm::radians(4.0f), {1.0f, 0.0f, 0.0f});  // leans into the walk
  }
  if (flags.down) offset = glm::translate(glm::mat4(1.0f), {0.0f, -kDownDrop, 0.0f}) * offset;
  return offset;
}

}  // namespace curbside
