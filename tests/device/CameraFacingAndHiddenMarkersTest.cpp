/*
 * Checks two small scene helpers: one hides a mesh as soon as its object is spawned, the other
 * turns an object against the camera's view in the late tick, after that frame's movement.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "DeviceTestScene.h"
#include "platform/render/MeshRenderer.h"

namespace curbside {
namespace {

class SceneMarkers : public test::DeviceTest {};

TEST_F(SceneMarkers, EditorOnlyMeshIsHiddenWhenPlayStarts) {
  GameObject* marker = Spawn(R"({"name": "SpawnMarker", "components": [{"type": "MeshRenderer"}, {"type": "HideRendererOnPlay"}]})");
  EXPECT_FALSE(marker->GetComponent<MeshRenderer>()->IsVisible());
}

TEST_F(SceneMarkers, ObjectFacesTheCameraAfterEverythingHasMoved) {
  const glm::vec3 cameraForward = glm::normalize(glm::vec3(0, -1, 1));
  GameObject* camera = MainCamera({0, 10, -10}, cameraForward);
  GameObject* label = Spawn(R"({"name": "Label", "position": [3, 0, 2], "components": [{"type": "LookAtCamera"}]})");
  h_.Frames(1);
  // The label takes the reverse of the camera's direction and is not aimed at its position, which
  // would give (-3, 10, -12) from here and tilt labels differently across the view.
  EXPECT_LT(glm::distance(label->transform().Forward(), -cameraForward), 1e-5f);

  // The camera turns; the label follows at the next late tick.
  const glm::vec3 turned = glm::normalize(glm::vec3(1, -1, 1));
  camera->transform().SetForward(turned);
  h_.Frames(1);
  EXPECT_LT(glm::distance(label->transform().Forward(), -turned), 1e-5f);
}

}  // namespace
}  // namespace curbside
