/*
 * Checks a box stored as a centre and half sizes: making it from two corners, testing points
 * against it and growing it over points and other boxes.
 */
#include "platform/physics/Bounds.h"

#include <gtest/gtest.h>

#include "platform/physics/VecNear.h"

namespace curbside {
namespace {

using test::VecNear;

TEST(BoundsTest, FromMinMaxAcceptsCornersInEitherOrder) {
  // Neither corner is the lower one on every axis. On x, 4 and 0 give centre 2 and half size 2.
  Bounds bounds = Bounds::FromMinMax({4, -1, 2}, {0, 3, -2});

  EXPECT_TRUE(VecNear(bounds.center, glm::vec3(2, 1, 0), 1e-6f));
  EXPECT_TRUE(VecNear(bounds.extents, glm::vec3(2, 2, 2), 1e-6f));
}

TEST(BoundsTest, ContainsCountsTheFacesAsInside) {
  Bounds bounds{glm::vec3(0.0f), glm::vec3(1.0f, 2.0f, 3.0f)};

  EXPECT_TRUE(bounds.Contains({1, -2, 3}));
  EXPECT_TRUE(bounds.Contains({0, 0, 0}));
  EXPECT_FALSE(bounds.Contains({1.001f, 0, 0}));
  EXPECT_FALSE(bounds.Contains({0, 0, -3.001f}));
}

TEST(BoundsTest, EncapsulateGrowsJustEnoughToCoverPointsAndBoxes) {
  Bounds bounds{glm::vec3(0.0f), glm::vec3(1.0f)};

  bounds.Encapsulate(glm::vec3(3, 0, 0));
  EXPECT_TRUE(VecNear(bounds.Min(), glm::vec3(-1, -1, -1), 1e-6f));
  EXPECT_TRUE(VecNear(bounds.Max(), glm::vec3(3, 1, 1), 1e-6f));

  // This box spans y from -5.5 to -4.5 and is within the bounds on x and z, so just the lower y
  // face moves.
  bounds.Encapsulate(Bounds{glm::vec3(0, -5, 0), glm::vec3(0.5f)});
  EXPECT_TRUE(VecNear(bounds.Min(), glm::vec3(-1, -5.5f, -1), 1e-6f));
  EXPECT_TRUE(VecNear(bounds.Max(), glm::vec3(3, 1, 1), 1e-6f));

  // A point already inside changes nothing.
  bounds.Encapsulate(glm::vec3(0.0f));
  EXPECT_TRUE(VecNear(bounds.Min(), glm::vec3(-1, -5.5f, -1), 1e-6f));
}

}  // namespace
}  // namespace curbside
