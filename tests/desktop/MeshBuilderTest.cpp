#include "platform/desktop/MeshBuilder.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace curbside {
namespace {

// Every corner of a rounded box lies on the surface swept by a sphere of `radius` around the
// inner box, its normal points away from that inner box, and the bounds are the box's size,
// however many steps the rounded bands take.
TEST(MeshBuilderTest, RoundedBoxCornersLieOnTheRoundedSurfaceForAnyBandSteps) {
  const glm::vec3 center{0.5f, 1.0f, -0.25f}, size{0.34f, 0.35f, 0.25f};
  constexpr float kRadius = 0.1f;
  const glm::vec3 inner = size * 0.5f - glm::vec3(kRadius);
  for (int bandSteps : {1, 2, 3}) {
    SCOPED_TRACE(bandSteps);
    MeshBuilder b("RoundedBox");
    b.AddRoundedBox(center, size, kRadius, {1, 2, 1}, bandSteps);
    const MeshData mesh = b.Finish();
    ASSERT_FALSE(mesh.vertices.empty());
    for (const MeshVertex& v : mesh.vertices) {
      const glm::vec3 local = v.position - center;
      const glm::vec3 core = glm::clamp(local, -inner, inner);
      EXPECT_NEAR(glm::length(local - core), kRadius, 1e-5f);
      EXPECT_NEAR(glm::dot(v.normal, glm::normalize(local - core)), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(mesh.MaxAt(0.0f)[axis] - center[axis], size[axis] * 0.5f, 1e-5f);
      EXPECT_NEAR(mesh.MinAt(0.0f)[axis] - center[axis], -size[axis] * 0.5f, 1e-5f);
    }
  }
}

TEST(MeshBuilderTest, FewerBandStepsMakeFewerTriangles) {
  auto triangles = [](int bandSteps) {
    MeshBuilder b("RoundedBox");
    b.AddRoundedBox({0, 0, 0}, {1, 1, 1}, 0.2f, {1, 1, 1}, bandSteps);
    return b.Finish().TriangleCount();
  };
  EXPECT_LT(triangles(1), triangles(2));
  EXPECT_LT(triangles(2), triangles(3));
}

}  // namespace
}  // namespace curbside
