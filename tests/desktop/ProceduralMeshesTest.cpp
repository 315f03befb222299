#include "platform/desktop/ProceduralMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

namespace curbside {
namespace {

// Extent along an axis at a blend weight.
float Extent(const MeshData& mesh, int axis, float weight) { return mesh.MaxAt(weight)[axis] - mesh.MinAt(weight)[axis]; }

TEST(ProceduralMeshesTest, EveryMeshHasUnitNormalsAndTrianglesFacingOutward) {
  for (const std::string& name : ProceduralMeshes::Names()) {
    SCOPED_TRACE(name);
    const auto mesh = ProceduralMeshes::Build(name);
    ASSERT_TRUE(mesh.has_value());
    ASSERT_FALSE(mesh->vertices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    for (const MeshVertex& v : mesh->vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);

    // Sub-meshes follow each other and cover every index once.
    std::uint32_t next = 0;
    for (const SubMesh& part : mesh->subMeshes) {
      EXPECT_EQ(part.firstIndex, next);
      EXPECT_GT(part.indexCount, 0u);
      next += part.indexCount;
    }
    EXPECT_EQ(next, mesh->indices.size());

    // Counter-clockwise around the outward normal, as the renderer's culling expects.
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
      const std::uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
      ASSERT_LT(std::max({a, b, c}), mesh->vertices.size());
      const glm::vec3 pa = mesh->vertices[a].position, pb = mesh->vertices[b].position, pc = mesh->vertices[c].position;
      const glm::vec3 face = glm::cross(pb - pa, pc - pa);
      ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << t / 3;
      const glm::vec3 normals = mesh->vertices[a].normal + mesh->vertices[b].normal + mesh->vertices[c].normal;
      ASSERT_GT(glm::dot(face, normals), 0.0f) << "triangle " << t / 3 << " faces inward";
    }
  }
}

// One draw colours every part from the corner's slot, so a corner must carry the slot of the
// part whose triangles use it, and no mesh may have more slots than a draw can colour.
TEST(ProceduralMeshesTest, EveryCornerCarriesTheSlotOfThePartThatUsesIt) {
  for (const std::string& name : ProceduralMeshes::Names()) {
    SCOPED_TRACE(name);
    const MeshData mesh = *ProceduralMeshes::Build(name);
    ASSERT_LE(mesh.subMeshes.size(), static_cast<std::size_t>(kMaxSubMeshes));
    for (std::size_t part = 0; part < mesh.subMeshes.size(); ++part) {
      const SubMesh& sub = mesh.subMeshes[part];
      for (std::uint32_t i = sub.firstIndex; i < sub.firstIndex + sub.indexCount; ++i)
        ASSERT_EQ(mesh.vertices[mesh.indices[i]].slot, static_cast<float>(part)) << "index " << i;
    }
  }
}

TEST(ProceduralMeshesTest, BusRunsAlongXAndGrowsWiderWithTheBlendWeight) {
  const MeshData bus = *ProceduralMeshes::Build("Bus");
  constexpr int kLength = 0, kHeight = 1, kWidth = 2;
  EXPECT_GT(Extent(bus, kLength, 0.0f), 2.0f * Extent(bus, kWidth, 0.0f)) << "long along the road";
  float previous = Extent(bus, kWidth, 0.0f);
  for (float weight : {0.25f, 0.5f, 0.75f, 1.0f}) {
    const float width = Extent(bus, kWidth, weight);
    EXPECT_GT(width, previous + 0.01f) << "weight " << weight;
    previous = width;
  }
  EXPECT_GT(Extent(bus, kWidth, 1.0f), Extent(bus, kWidth, 0.0f) * 1.25f) << "a full bus bulges visibly";
  for (int axis : {kLength, kHeight}) {
    EXPECT_FLOAT_EQ(bus.MinAt(1.0f)[axis], bus.MinAt(0.0f)[axis]);
    EXPECT_FLOAT_EQ(bus.MaxAt(1.0f)[axis], bus.MaxAt(0.0f)[axis]);
  }
}

TEST(ProceduralMeshesTest, OnlyTheBusHasABlendShape) {
  for (const std::string& name : ProceduralMeshes::Names()) {
    if (name == "Bus") continue;
    const MeshData mesh = *ProceduralMeshes::Build(name);
    EXPECT_EQ(mesh.MinAt(1.0f), mesh.MinAt(0.0f)) << name;
    EXPECT_EQ(mesh.MaxAt(1.0f), mesh.MaxAt(0.0f)) << name;
  }
}

TEST(ProceduralMeshesTest, FiguresAndVehiclesStandOnTheirOrigin) {
  struct Case {
    const char* name;
    float top;  // world units
  };
  for (const Case& c : {Case{"Passenger", 0.92f}, Case{"Bus", 1.25f}, Case{"Seat", 0.7f}}) {
    const MeshData mesh = *ProceduralMeshes::Build(c.name);
    EXPECT_NEAR(mesh.MinAt(0.0f).y, 0.0f, 1e-5f) << c.name;
    EXPECT_NEAR(mesh.MaxAt(0.0f).y, c.top, 1e-3f) << c.name;
  }
}

// The shadow a figure casts comes from its stand-in: it must move as the figure does, fill the
// same outline within a little more than a shadow texel without reaching past it (or the
// figure's lit sides would fall in its shadow), in far fewer triangles.
TEST(ProceduralMeshesTest, TheFigureShadowStandInMovesAndMeasuresAsTheFigure) {
  const MeshData figure = *ProceduralMeshes::Build("Passenger");
  const MeshData shadow = *ProceduralMeshes::Build("PassengerShadow");
  EXPECT_EQ(shadow.rig, figure.rig);
  ASSERT_EQ(shadow.pivots.size(), figure.pivots.size());
  for (std::size_t joint = 1; joint < figure.pivots.size(); ++joint) EXPECT_EQ(shadow.pivots[joint], figure.pivots[joint]);
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    EXPECT_GE(shadow.MinAt(0.0f)[axis], figure.MinAt(0.0f)[axis] - 1e-5f);
    EXPECT_LE(shadow.MaxAt(0.0f)[axis], figure.MaxAt(0.0f)[axis] + 1e-5f);
    EXPECT_LT(shadow.MinAt(0.0f)[axis], figure.MinAt(0.0f)[axis] + 0.03f);
    EXPECT_GT(shadow.MaxAt(0.0f)[axis], figure.MaxAt(0.0f)[axis] - 0.03f);
  }
  // Each limb of the stand-in hangs from the figure's joint for that limb.
  for (int joint = 1; joint <= 4; ++joint) {
    auto uses = [joint](const MeshData& mesh) {
      return std::any_of(mesh.vertices.begin(), mesh.vertices.end(),
                         [joint](const MeshVertex& v) { return v.joint == static_cast<float>(joint); });
    };
    EXPECT_EQ(uses(shadow), uses(figure)) << "joint " << joint;
  }
  EXPECT_LT(shadow.TriangleCount() * 2, figure.TriangleCount());
}

TEST(ProceduralMeshesTest, UnknownNamesBuildNothing) {
  EXPECT_FALSE(ProceduralMeshes::Build("Teapot").has_value());
  EXPECT_FALSE(ProceduralMeshes::Build("cube").has_value()) << "names are case-sensitive";
}

}  // namespace
}  // namespace curbside
