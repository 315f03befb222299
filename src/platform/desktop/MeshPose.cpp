#include "platform/desktop/MeshPose.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace curbside {

namespace {

// A turn of `radians` about `axis` through the joint's pivot.
glm::mat4 TurnAbout(const std::vector<glm::vec3>& pivots, int joint, float radians, glm::vec3 axis) {
  const glm::vec3 pivot = static_cast<std::size_t>(joint) < pivots.size() ? pivots[static_cast<std::size_t>(joint)] : glm::vec3(0.0f);
  glm::mat4 m = glm::translate(glm::mat4(1.0f), pivot);
  m = glm::rotate(m, radians, axis);
  return glm::translate(m, -pivot);
}

}  // namespace

float MeshPose::StepPhase(const PoseInput& input) {
  return glm::pi<float>() * input.travelled / kStrideLength + input.phase;
}

MeshPose::Joints MeshPose::Pose(MeshRig rig, const std::vector<glm::vec3>& pivots, const PoseInput& input) {
  Joints joints;
  joints.fill(glm::mat4(1.0f));
  const glm::vec3 sideways(1.0f, 0.0f, 0.0f);
  if (rig == MeshRig::Figure) {
    // A turn about +x by a negative angle swings a hanging limb forward (+z).
    float leftLeg = 0.0f, rightLeg = 0.0f, leftArm = 0.0f, rightArm = 0.0f;
    if (input.sitting) {
      leftLeg = rightLeg = -glm::radians(kSitHipDegrees);
      leftArm = rightArm = -glm::radians(kSitArmDegrees);
    } else if (input.walking) {
      // Opposite arm and leg go forward together.
      const float swing = std::sin(StepPhase(input));
      leftLeg = -glm::radians(kLegSwingDegrees) * swing;
      rightLeg = -leftLeg;
      leftArm = glm::radians(kArmSwingDegrees) * swing;
      rightArm = -leftArm;
    }
    joints[1] = TurnAbout(pivots, 1, leftLeg, sideways);
    joints[2] = TurnAbout(pivots, 2, rightLeg, sideways);
    joints[3] = TurnAbout(pivots, 3, leftArm, sideways);
    joints[4] = TurnAbout(pivots, 4, rightArm, sideways);
  } else if (rig == MeshRig::Wheels) {
    // Rolling along +x turns the wheel's top forward: clockwise seen from +z.
    const float turn = -input.travelled / kWheelRadius;
    for (int wheel = 1; wheel <= 4; ++wheel) joints[static_cast<std::size_t>(wheel)] = TurnAbout(pivots, wheel, turn, {0, 0, 1});
  }
  return joints;
}

}  // namespace curbside
