/*
 * Poses procedurally built meshes with MeshPose and checks where their corners end up. Each test
 * builds a mesh, fills a PoseInput, and passes the mesh's rig and pivots to Pose, which returns
 * one matrix per joint. The checks then apply a joint's matrix to its corners or its pivot and
 * compare the results with the motion expected of legs, arms or wheels.
 */
#include "platform/desktop/MeshPose.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/desktop/ProceduralMeshes.h"

namespace curbside {
namespace {

// The fourth component is 1 so that the matrix's translation counts, which a turn about a pivot
// away from the origin needs.
glm::vec3 Moved(const glm::mat4& joint, glm::vec3 p) { return glm::vec3(joint * glm::vec4(p, 1.0f)); }

// The lowest point of a joint's corners once posed.
glm::vec3 PosedLowest(const MeshData& mesh, const MeshPose::Joints& joints, int joint) {
  // Starts far above the figure so the first corner of the joint replaces it. A joint without
  // corners would return this height unchanged.
  glm::vec3 lowest(0.0f, 1e9f, 0.0f);
  for (const MeshVertex& v : mesh.vertices) {
    if (static_cast<int>(v.joint) != joint) continue;
    const glm::vec3 p = Moved(joints[static_cast<std::size_t>(joint)], v.position);
    if (p.y < lowest.y) lowest = p;
  }
  return lowest;
}

// Joints 1 and 2 are the left and right legs, 3 and 4 the left and right arms; forward is +z.
TEST(MeshPoseTest, WalkingSwingsOppositeLegsAndArmsWithTheGroundCovered) {
  const MeshData figure = *ProceduralMeshes::Build("Passenger");
  ASSERT_EQ(figure.rig, MeshRig::Figure);
  PoseInput walk;
  walk.walking = true;
  walk.travelled = MeshPose::kStrideLength * 0.5f;  // half a step: legs furthest apart
  const MeshPose::Joints joints = MeshPose::Pose(figure.rig, figure.pivots, walk);
  const glm::vec3 leftFoot = PosedLowest(figure, joints, 1), rightFoot = PosedLowest(figure, joints, 2);
  EXPECT_GT(leftFoot.z, 0.1f) << "left foot forward";
  EXPECT_LT(rightFoot.z, -0.05f) << "right foot back";
  const glm::vec3 leftHand = PosedLowest(figure, joints, 3), rightHand = PosedLowest(figure, joints, 4);
  EXPECT_LT(leftHand.z, 0.0f) << "the left arm swings back as the left leg goes forward";
  EXPECT_GT(rightHand.z, 0.0f);
  // A turn about the pivot leaves the pivot where it is.
  for (int j = 1; j <= 4; ++j)
    EXPECT_NEAR(glm::distance(Moved(joints[static_cast<std::size_t>(j)], figure.pivots[static_cast<std::size_t>(j)]),
                              figure.pivots[static_cast<std::size_t>(j)]),
                0.0f, 1e-5f);

  // A whole step later the other leg leads; standing still, nothing swings.
  walk.travelled += MeshPose::kStrideLength;
  // The distance is now 1.5 stride lengths instead of 0.5, which reverses the swing, so the left
  // foot that was in front is behind.
  EXPECT_LT(PosedLowest(figure, MeshPose::Pose(figure.rig, figure.pivots, walk), 1).z, -0.05f);
  PoseInput still;
  still.walking = true;
  // The walking flag is set but no distance is given. The matrices must be exactly identity, since
  // the swing comes from the distance and not from the flag.
  for (const glm::mat4& joint : MeshPose::Pose(figure.rig, figure.pivots, still)) EXPECT_EQ(joint, glm::mat4(1.0f));
}

TEST(MeshPoseTest, SeatedFigureHasItsThighsForwardAndWalkingDoesNotChangeIt) {
  const MeshData figure = *ProceduralMeshes::Build("Passenger");
  PoseInput sit;
  sit.sitting = true;
  // Both flags are set on purpose: sitting has to win.
  sit.walking = true;
  const MeshPose::Joints joints = MeshPose::Pose(figure.rig, figure.pivots, sit);
  for (int leg : {1, 2}) {
    const glm::vec3 foot = PosedLowest(figure, joints, leg);
    EXPECT_GT(foot.z, 0.2f) << "leg " << leg << " reaches forward";
    EXPECT_GT(foot.y, figure.pivots[static_cast<std::size_t>(leg)].y - 0.12f) << "and is near level with the hip";
  }
  sit.travelled = 3.0f;
  // Exact equality, because distance must not enter the seated pose at all.
  EXPECT_EQ(MeshPose::Pose(figure.rig, figure.pivots, sit), joints);
}

TEST(MeshPoseTest, WheelsRollWithoutSlipping) {
  const MeshData bus = *ProceduralMeshes::Build("Bus");
  ASSERT_EQ(bus.rig, MeshRig::Wheels);
  // Index 0 is not a wheel; the wheels use pivots 1 to 4.
  ASSERT_EQ(bus.pivots.size(), 5u);
  PoseInput drive;
  // A quarter turn: the point at the top of each wheel comes round to the front (+x).
  drive.travelled = MeshPose::kWheelRadius * glm::half_pi<float>();
  const MeshPose::Joints joints = MeshPose::Pose(bus.rig, bus.pivots, drive);
  for (int wheel = 1; wheel <= 4; ++wheel) {
    const glm::vec3 centre = bus.pivots[static_cast<std::size_t>(wheel)];
    EXPECT_NEAR(centre.y, MeshPose::kWheelRadius, 1e-4f) << "the wheels stand on the road";
    // Rolling without slipping turns a wheel by distance / radius, here a quarter turn. The point
    // at (0, r) from the centre must move to (r, 0); a wrong sign would send it to (-r, 0).
    const glm::vec3 top = Moved(joints[static_cast<std::size_t>(wheel)], centre + glm::vec3(0, MeshPose::kWheelRadius, 0));
    EXPECT_NEAR(top.x - centre.x, MeshPose::kWheelRadius, 1e-4f) << "wheel " << wheel;
    EXPECT_NEAR(top.y - centre.y, 0.0f, 1e-4f) << "wheel " << wheel;
  }
}

}  // namespace
}  // namespace curbside
