#pragma once
#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/desktop/MeshData.h"

namespace curbside {

// What the pose of a rigged mesh follows: its animator's flags and the ground it has covered.
struct PoseInput {
  bool walking = false;  // the "Walk" flag
  bool sitting = false;  // the "Sit" flag
  float travelled = 0.0f;  // world units the animator's object has moved over the ground
  float phase = 0.0f;      // radians, spreads figures so a crowd does not step in time
};

// Poses the moving parts of a rigged mesh (MeshRig) as joint transforms in mesh space, each a
// turn about its joint's pivot. A figure's steps follow the ground it covers, one step per
// kStrideLength, so its legs keep pace with however fast it walks and stop when it stops; a
// seated figure bends at the hips with its hands in its lap. Wheels roll without slipping.
class MeshPose {
 public:
  static constexpr float kStrideLength = 0.5f;       // world units per step
  static constexpr float kLegSwingDegrees = 32.0f;   // forward and back from upright
  static constexpr float kArmSwingDegrees = 26.0f;
  static constexpr float kSitHipDegrees = 80.0f;     // thighs forward, near level
  static constexpr float kSitArmDegrees = 30.0f;     // forearms towards the lap
  static constexpr float kWheelRadius = 0.2f;        // world units

  using Joints = std::array<glm::mat4, kMaxJoints>;

  // The step cycle in radians: one half turn per step.
  static float StepPhase(const PoseInput& input);
  // Joint 0 and any joint the rig does not move are the identity.
  static Joints Pose(MeshRig rig, const std::vector<glm::vec3>& pivots, const PoseInput& input);
};

}  // namespace curbside
