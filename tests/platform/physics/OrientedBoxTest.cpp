/*
 * Checks box raycasts and world bounds against answers worked out by hand or from the box's
 * corners. The raycast tests build a box and a ray, call Raycast with a maximum reach, and settle
 * hit or no hit before reading the hit's fields. The bounds tests rotate boxes with unequal sides
 * and compare the axis-aligned result. Each test builds its own boxes, so order does not matter.
 */
#include "platform/physics/OrientedBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/physics/VecNear.h"

namespace curbside {
namespace {

using test::VecNear;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Also the x and z size of a unit normal at 45 degrees, since 0.5 + 0.5 = 1, which is why the
// diamond cases use it for their normals.
const float kHalfDiagonal = std::sqrt(0.5f);  // half the diagonal of a unit square

glm::quat AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// A unit cube turned 45 degrees about y: seen from above it is the diamond |x| + |z| <= 0.707.
// Rays travel along +z from z = -10 at height 0, offset along x.
struct DiamondCase {
  std::string name;
  float x;
  bool hits;
  float entryZ;         // where the ray meets the diamond's edge
  glm::vec3 normal;     // outward normal of that edge
};

// On the diamond's front edges z = -(0.707 - |x|). For x = 0.2 the ray enters at z = -0.507, so
// from z = -10 the distance is 9.493.
TEST(OrientedBoxTest, RotatedBoxIsHitOnItsTurnedFaces) {
  OrientedBox box(glm::vec3(0.0f), glm::vec3(0.5f), AboutY(45.0f));
  float n = kHalfDiagonal;
  std::vector<DiamondCase> cases = {
      {"right of centre enters the front-right edge", 0.2f, true, -(kHalfDiagonal - 0.2f), {n, 0, -n}},
      {"left of centre enters the front-left edge", -0.2f, true, -(kHalfDiagonal - 0.2f), {-n, 0, -n}},
      // 0.6 is outside the unrotated cube (0.5) but inside the turned one.
      {"outside the unturned cube still hits", 0.6f, true, -(kHalfDiagonal - 0.6f), {n, 0, -n}},
      {"beyond the corner misses", 0.75f, false, 0.0f, {}},
  };
  for (const DiamondCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ray ray(glm::vec3(c.x, 0.0f, -10.0f), glm::vec3(0, 0, 1));
    std::optional<RaycastHit> hit = box.Raycast(ray, kInfinity);
    ASSERT_EQ(hit.has_value(), c.hits);
    // A miss has no hit to read, and its row leaves entryZ and normal as fillers.
    if (!c.hits) continue;
    EXPECT_NEAR(hit->distance, 10.0f + c.entryZ, 1e-4f);
    EXPECT_TRUE(VecNear(hit->point, glm::vec3(c.x, 0.0f, c.entryZ), 1e-4f));
    EXPECT_TRUE(VecNear(hit->normal, c.normal, 1e-4f));
  }
}

// The origin is (0.2, 0.5, 0.1) from the centre, well within the half sizes whatever the turn
// about y. With no face entered, the hit is at distance zero and its normal is the reversed ray
// direction.
TEST(OrientedBoxTest, RayStartingInsideHitsAtItsOriginFacingBack) {
  OrientedBox box(glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(1.0f, 2.0f, 1.0f), AboutY(30.0f));
  Ray ray(glm::vec3(3.2f, 0.5f, 0.1f), glm::vec3(1.0f, 0.0f, 1.0f));

  std::optional<RaycastHit> hit = box.Raycast(ray, 5.0f);

  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->distance, 0.0f);
  EXPECT_TRUE(VecNear(hit->point, ray.Origin(), 1e-6f));
  EXPECT_TRUE(VecNear(hit->normal, -ray.Direction(), 1e-6f));
}

struct ReachCase {
  std::string name;
  Ray ray;
  float maxDistance;
  std::optional<float> distance;  // empty: no hit
};

// Axis-aligned cube of half size 1 at the origin.
TEST(OrientedBoxTest, HitsOnlyWhatLiesAheadWithinReach) {
  OrientedBox box(glm::vec3(0.0f), glm::vec3(1.0f), glm::quat(1, 0, 0, 0));
  // Reach is inclusive: the face is 4 away, so 4.0 hits and 3.99 does not. The diagonal ray enters
  // at (-1, -1, 0), a shift of (4, 4, 0), so its distance is sqrt(32) in world units although its
  // direction was given as (1, 1, 0). The directionless ray misses even though it starts at the
  // box's centre.
  std::vector<ReachCase> cases = {
      {"ahead within reach", Ray({0, 0, -5}, {0, 0, 1}), 10.0f, 4.0f},
      {"reach ending exactly on the face", Ray({0, 0, -5}, {0, 0, 1}), 4.0f, 4.0f},
      {"reach ending short of the face", Ray({0, 0, -5}, {0, 0, 1}), 3.99f, std::nullopt},
      {"box behind the origin", Ray({0, 0, 5}, {0, 0, 1}), kInfinity, std::nullopt},
      {"parallel to a slab it lies outside", Ray({0, 1.5f, -5}, {0, 0, 1}), kInfinity, std::nullopt},
      {"diagonal through a corner region", Ray({-5, -5, 0}, {1, 1, 0}), kInfinity, std::sqrt(32.0f)},
      {"negative reach", Ray({0, 0, -5}, {0, 0, 1}), -1.0f, std::nullopt},
      {"ray without direction", Ray({0, 0, 0}, {0, 0, 0}), kInfinity, std::nullopt},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<RaycastHit> hit = box.Raycast(c.ray, c.maxDistance);
    // Must stop the test on a mismatch, because the code below reads c.distance whenever there is
    // a hit.
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (hit) {
      EXPECT_NEAR(hit->distance, *c.distance, 1e-4f);
    }
  }
}

// The bounds must be exactly the spread of the box's eight corners.
TEST(OrientedBoxTest, WorldBoundsOfRotatedBoxSpanItsCorners) {
  glm::vec3 center(1.0f, 2.0f, -3.0f);
  glm::vec3 half(1.0f, 0.5f, 0.25f);
  std::vector<glm::quat> rotations = {
      glm::quat(1, 0, 0, 0),
      AboutY(45.0f),
      glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)),
      glm::angleAxis(glm::radians(37.0f), glm::normalize(glm::vec3(1, 2, 3))),
  };
  for (const glm::quat& rotation : rotations) {
    SCOPED_TRACE(testing::Message() << "rotation w=" << rotation.w);
    OrientedBox box(center, half, rotation);
    // Starting from inverted infinities lets the first corner set both limits.
    glm::vec3 lo(kInfinity), hi(-kInfinity);
    for (int corner = 0; corner < 8; ++corner) {
      // Bits 0, 1 and 2 of the corner number pick the sign on x, y and z: corner 5 gives (1, -1,
      // 1).
      glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
      glm::vec3 p = center + rotation * (sign * half);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    Bounds bounds = box.WorldBounds();
    EXPECT_TRUE(VecNear(bounds.Min(), lo, 1e-5f));
    EXPECT_TRUE(VecNear(bounds.Max(), hi, 1e-5f));
    EXPECT_TRUE(VecNear(bounds.center, center, 1e-6f));
  }
}

// The turn about z carries the half size 1 from x to y and 0.5 from y to x, while z keeps 0.25.
// Three different sizes make a wrong swap visible.
TEST(OrientedBoxTest, QuarterTurnSwapsExtents) {
  OrientedBox box(glm::vec3(0.0f), glm::vec3(1.0f, 0.5f, 0.25f),
                  glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  EXPECT_TRUE(VecNear(box.WorldBounds().extents, glm::vec3(0.5f, 1.0f, 0.25f), 1e-6f));
}

}  // namespace
}  // namespace curbside
