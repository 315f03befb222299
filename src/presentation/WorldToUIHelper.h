#pragma once
#include <glm/vec2.hpp>
#include <utility>

namespace curbside {

class Camera;
class GameObject;
class RectTransform;
class Transform;

// Conversions between the 3D scene and the interface. The interface is a screen-space overlay, so
// the world position of an interface object is its point on the screen in pixels (bottom-left
// origin): a screen point of the 3D scene and a world point of the interface share one plane.
class WorldToUIHelper {
 public:
  WorldToUIHelper() = delete;

  // (start, end) in pixels: worldObject's screen point through cam, and uiTarget's centre.
  static std::pair<glm::vec2, glm::vec2> GetStartEndPositions(const GameObject& worldObject, RectTransform& uiTarget,
                                                              const Camera& cam);
  // The world position of obj projected through cam, in pixels; the depth is dropped.
  static glm::vec2 Calculate3DObjectPosition(const Transform& obj, const Camera& cam);
  // The world position (pixels) of the centre of pos's rect, laid out for the current screen.
  static glm::vec2 CalculateUIPosition(RectTransform& pos);
  // From the pivot to the centre of rt's rect, in its local canvas units:
  // (width * (0.5 - pivot.x), height * (0.5 - pivot.y)).
  static glm::vec2 GetCenterPosition(RectTransform& rt);
};

}  // namespace curbside
