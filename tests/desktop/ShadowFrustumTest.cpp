/*
 * Checks that the light's matrix, fitted to a camera, covers the ground the camera sees up to a
 * maximum distance. A 9 by 9 grid of screen points is cast as rays onto the plane y = 0, and the
 * points hit are taken through the light's matrix and tested against the clip cube.
 */
#include "platform/desktop/ShadowFrustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace curbside {
namespace {

// Clip-space position of a world point under the light's matrix.
glm::vec3 LightClip(const glm::mat4& light, glm::vec3 world) {
  const glm::vec4 clip = light * glm::vec4(world, 1.0f);
  return glm::vec3(clip) / clip.w;
}

bool InsideClip(glm::vec3 p) {
  return p.x >= -1.0f && p.x <= 1.0f && p.y >= -1.0f && p.y <= 1.0f && p.z >= -1.0f && p.z <= 1.0f;
}

TEST(ShadowFrustumTest, CoversEverythingTheCameraSeesOfTheGroundAndWhatStandsOnIt) {
  struct Case {
    glm::vec3 position;
    float pitchDegrees;
    int width, height;
  };
  const Case cases[] = {
      {{2.5f, 11.5f, -8.6f}, 50.0f, 540, 960},   // the game's portrait view of the board
      {{0.0f, 6.0f, -10.0f}, 20.0f, 960, 540},   // a low landscape view towards the horizon
  };
  const glm::vec3 towardLight(-0.45f, 1.0f, -0.6f);
  for (const Case& c : cases) {
    CameraProjection camera;
    camera.SetPose(c.position, glm::angleAxis(glm::radians(c.pitchDegrees), glm::vec3(1, 0, 0)));
    camera.SetPixelSize(c.width, c.height);
    const float maxDistance = 60.0f;
    const glm::mat4 light = ShadowFrustum::Fit(camera, towardLight, maxDistance);
    int checked = 0;
    for (int i = 0; i <= 8; ++i) {
      for (int j = 0; j <= 8; ++j) {
        const Ray ray = camera.ScreenPointToRay({c.width * i / 8.0f, c.height * j / 8.0f});
        // A level or rising ray never meets the ground ahead of the camera.
        if (ray.Direction().y >= 0.0f) continue;
        // Solves origin.y + t * direction.y = 0: from a height of 6 with direction.y = -0.5, t is
        // 12.
        const float distance = -ray.Origin().y / ray.Direction().y;
        if (distance > maxDistance) continue;
        const glm::vec3 ground = ray.PointAt(distance);
        EXPECT_TRUE(InsideClip(LightClip(light, ground))) << "ground " << ground.x << ", " << ground.z;
        EXPECT_TRUE(InsideClip(LightClip(light, ground + glm::vec3(0, 2.0f, 0)))) << "a figure standing there";
        ++checked;
      }
    }
    // Guards against a pass in which nearly every ray was skipped.
    EXPECT_GT(checked, 20);
  }
}

}  // namespace
}  // namespace curbside
