/*
 * Checks that a camera's ways of relating world and screen agree: projecting a point, casting a
 * ray through a pixel, and the view and projection matrices. Screen points hold pixels from the
 * bottom left in x and y, and the depth along the camera's forward direction in z. Most tests
 * share a camera posed above a board and send points or pixels one way and back. Others use a
 * camera at the origin, where the expected pixels can be worked out by hand, or feed in unusable
 * settings.
 */
#include "platform/physics/CameraProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "platform/physics/VecNear.h"

namespace curbside {
namespace {

using test::VecNear;

// Distance from `point` to the infinite line carrying `ray`.
float DistanceToRayLine(const Ray& ray, glm::vec3 point) {
  // Takes away the part of the offset that runs along the ray and measures the rest, which is
  // right only for a direction of unit length. Points behind the origin count as on the line, so
  // callers check the side themselves.
  glm::vec3 offset = point - ray.Origin();
  return glm::length(offset - ray.Direction() * glm::dot(offset, ray.Direction()));
}

// The game's view: in front of a 5 x 8 board (x 0..5, z 0..8), high up, looking down at it.
class BoardCamera : public testing::Test {
 protected:
  void SetUp() override {
    glm::vec3 position(2.5f, 12.0f, -7.0f);
    glm::vec3 target(2.5f, 0.0f, 4.0f);
    // The left-handed look-at matches a camera whose unturned view runs along +z. It expects a
    // normalised direction.
    camera.SetPose(position, glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0, 1, 0)));
    camera.SetPerspective(50.0f, 0.3f, 200.0f);
    camera.SetPixelSize(540, 960);
  }

  CameraProjection camera;
};

TEST_F(BoardCamera, CentrePixelRayRunsAlongForward) {
  // Half of 540 x 960, the exact middle of the view.
  Ray ray = camera.ScreenPointToRay({270.0f, 480.0f});

  EXPECT_TRUE(VecNear(ray.Direction(), camera.Forward(), 1e-6f));
  // Rays start on the near plane and not at the camera's position.
  EXPECT_TRUE(VecNear(ray.Origin(), camera.Position() + camera.Forward() * camera.NearPlane(), 1e-5f));
}

TEST_F(BoardCamera, WorldPointProjectsToAPixelWhoseRayPassesThroughIt) {
  std::vector<glm::vec3> points = {
      {0, 0, 0}, {5, 0, 0}, {0, 0, 8}, {5, 0, 8},  // board corners
      {2.5f, 1.0f, 4.0f},                          // above the centre
      {-20, 3, 30},                                // far off to the left, off screen
  };
  for (glm::vec3 point : points) {
    SCOPED_TRACE(testing::Message() << "point " << point.x << ", " << point.y << ", " << point.z);
    glm::vec3 screen = camera.WorldToScreenPoint(point);
    Ray ray = camera.ScreenPointToRay({screen.x, screen.y});

    EXPECT_LT(DistanceToRayLine(ray, point), 1e-4f);
    EXPECT_GT(glm::dot(point - ray.Origin(), ray.Direction()), 0.0f) << "point lies behind the ray";
    // Depth is measured along forward and is not the straight distance to the point, so the two
    // differ away from the middle of the view.
    EXPECT_NEAR(screen.z, glm::dot(point - camera.Position(), camera.Forward()), 1e-4f);
  }
}

TEST_F(BoardCamera, PixelSurvivesARoundTripThroughTheWorld) {
  // Two corners, the middle, a fractional pixel and one outside the view, as the mapping must not
  // clamp to the screen.
  std::vector<glm::vec2> pixels = {{0, 0}, {540, 960}, {270, 480}, {12.5f, 900}, {-50, 1200}};
  for (glm::vec2 pixel : pixels) {
    for (float distance : {1.0f, 25.0f}) {
      SCOPED_TRACE(testing::Message() << "pixel " << pixel.x << ", " << pixel.y << " at " << distance);
      // Two distances along the same ray must land on the same pixel.
      glm::vec3 world = camera.ScreenPointToRay(pixel).PointAt(distance);
      glm::vec3 screen = camera.WorldToScreenPoint(world);
      EXPECT_TRUE(VecNear(glm::vec2(screen), pixel, 2e-3f));
    }
  }
}

// Rows are written left to right and back to front; the screen must show them that way.
TEST_F(BoardCamera, BoardColumnsRunLeftToRightAndTheFrontRowIsLowest) {
  glm::vec3 frontLeft = camera.WorldToScreenPoint({0.5f, 0, 0.5f});
  glm::vec3 frontRight = camera.WorldToScreenPoint({4.5f, 0, 0.5f});
  glm::vec3 backLeft = camera.WorldToScreenPoint({0.5f, 0, 7.5f});

  EXPECT_LT(frontLeft.x, frontRight.x);
  EXPECT_LT(frontLeft.y, backLeft.y);
  EXPECT_LT(frontLeft.z, backLeft.z);
}

struct KnownProjection {
  glm::vec3 world;
  glm::vec3 screen;
};

// At the origin looking along +z, 90 degrees, 200 x 100: the plane z = 1 spans x -2..2, y -1..1.
TEST(CameraProjectionTest, ScreenOriginIsBottomLeftWithXTowardsCameraRight) {
  CameraProjection camera;
  // glm's constructor takes w first, so this is the identity rotation.
  camera.SetPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  // The tangent of 45 degrees is 1, so the view's half height equals the depth, and the 2:1 screen
  // doubles that for the half width. For (4, 2, 4), x is 4 of 8 and y is 2 of 4, which gives pixel
  // (150, 75).
  camera.SetPerspective(90.0f, 0.1f, 100.0f);
  camera.SetPixelSize(200, 100);
  std::vector<KnownProjection> cases = {
      {{0, 0, 1}, {100, 50, 1}},
      {{2, 0, 1}, {200, 50, 1}},
      {{0, 1, 1}, {100, 100, 1}},
      {{-2, -1, 1}, {0, 0, 1}},
      {{4, 2, 4}, {150, 75, 4}},  // at depth 4 the view spans x -8..8, y -4..4
  };
  for (const KnownProjection& c : cases) {
    SCOPED_TRACE(testing::Message() << "world " << c.world.x << ", " << c.world.y << ", " << c.world.z);
    EXPECT_TRUE(VecNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-3f));
  }
}

// What the renderer draws (the matrices) must land where a tap picks (WorldToScreenPoint).
TEST_F(BoardCamera, MatricesPlacePointsWhereWorldToScreenPointDoes) {
  glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  for (glm::vec3 point : {glm::vec3(0, 0, 0), glm::vec3(5, 0, 8), glm::vec3(1, 2, 3)}) {
    SCOPED_TRACE(testing::Message() << "point " << point.x << ", " << point.y << ", " << point.z);
    glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Maps -1..1 to the pixel size: an ndc of 0 gives (270, 480), the middle of the screen.
    glm::vec2 pixel = (glm::vec2(ndc) + 1.0f) * 0.5f * glm::vec2(540, 960);
    glm::vec3 screen = camera.WorldToScreenPoint(point);

    EXPECT_TRUE(VecNear(pixel, glm::vec2(screen), 1e-2f));
    // The w that the projection divides by is the same depth that WorldToScreenPoint returns in z.
    EXPECT_NEAR(clip.w, screen.z, 1e-4f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }
}

TEST_F(BoardCamera, NearAndFarPlanesMapToTheEndsOfClipDepth) {
  glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  // Depth after the divide for a point straight ahead; the near plane must give -1 and the far
  // plane 1.
  auto ndcDepth = [&](float distance) {
    glm::vec4 clip = viewProjection * glm::vec4(camera.Position() + camera.Forward() * distance, 1.0f);
    return clip.z / clip.w;
  };
  EXPECT_NEAR(ndcDepth(camera.NearPlane()), -1.0f, 1e-4f);
  EXPECT_NEAR(ndcDepth(camera.FarPlane()), 1.0f, 1e-4f);
}

TEST_F(BoardCamera, PointBehindTheCameraHasNegativeDepth) {
  glm::vec3 behind = camera.Position() - camera.Forward() * 3.0f;
  // The sign of z tells a caller that the point is behind; the pixel alone does not.
  EXPECT_NEAR(camera.WorldToScreenPoint(behind).z, -3.0f, 1e-4f);
}

// A minimised window reports 0 x 0; bad scene data can give any numbers.
TEST(CameraProjectionTest, DegenerateSettingsAreClampedToFiniteMaths) {
  CameraProjection camera;
  camera.SetPixelSize(0, -4);
  // A value that is not a number fails the comparisons below, so it cannot slip through unclamped.
  camera.SetPerspective(std::numeric_limits<float>::quiet_NaN(), -1.0f, -5.0f);

  EXPECT_EQ(camera.PixelWidth(), 1);
  EXPECT_EQ(camera.PixelHeight(), 1);
  EXPECT_GE(camera.VerticalFovDegrees(), 1.0f);
  EXPECT_GT(camera.NearPlane(), 0.0f);
  EXPECT_GT(camera.FarPlane(), camera.NearPlane());
  // The middle of the 1 x 1 view that remains after clamping.
  Ray ray = camera.ScreenPointToRay({0.5f, 0.5f});
  EXPECT_TRUE(ray.IsValid());
  glm::mat4 projection = camera.ProjectionMatrix();
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) EXPECT_TRUE(std::isfinite(projection[column][row]));
  }
  // The camera's own position has depth 0, where a plain perspective divide would not give a
  // finite pixel.
  EXPECT_TRUE(std::isfinite(camera.WorldToScreenPoint(camera.Position()).x));
}

}  // namespace
}  // namespace curbside
