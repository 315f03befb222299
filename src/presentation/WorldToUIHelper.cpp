/*
 * Brings a scene object and an interface rect to pixel positions that can be paired as start and
 * end. The object goes through the camera, while the rect's centre is found in local units before
 * the canvas converts it.
 */
#include "presentation/WorldToUIHelper.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

std::pair<glm::vec2, glm::vec2> WorldToUIHelper::GetStartEndPositions(const GameObject& worldObject,
                                                                      RectTransform& uiTarget, const Camera& cam) {
  return {Calculate3DObjectPosition(worldObject.transform(), cam), CalculateUIPosition(uiTarget)};
}

glm::vec2 WorldToUIHelper::Calculate3DObjectPosition(const Transform& obj, const Camera& cam) {
  const glm::vec3 screen = cam.WorldToScreenPoint(obj.Position());
  return {screen.x, screen.y};
}

glm::vec2 WorldToUIHelper::CalculateUIPosition(RectTransform& pos) {
  // Local points of a rect are canvas units from its pivot; the canvas turns them into pixels.
  return pos.LocalToScreen(GetCenterPosition(pos));
}

glm::vec2 WorldToUIHelper::GetCenterPosition(RectTransform& rt) {
  const glm::vec2 size = rt.Size();
  // For a width of 200, pivot x 0 gives 100, 0.5 gives 0 and 1 gives -100.
  return {size.x * (0.5f - rt.Pivot.x), size.y * (0.5f - rt.Pivot.y)};
}

}  // namespace curbside
