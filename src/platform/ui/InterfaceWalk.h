#pragma once
#include <vector>

namespace curbside {

class Canvas;
class GameObject;
class SceneManager;

// The interface in draw order, back to front: what the drawer paints in turn and what the
// pointer hits in reverse. Only active objects take part.
class InterfaceWalk {
 public:
  // Active, enabled root overlay canvases of every loaded scene: ascending SortOrder, equal
  // orders in scene order (the first found is drawn first, so a later one covers it).
  static std::vector<Canvas*> Canvases(const SceneManager& scenes);
  // The same for world-space root canvases, which are drawn with the 3D scene, under every
  // overlay.
  static std::vector<Canvas*> WorldCanvases(const SceneManager& scenes);
  // The canvas's active objects that carry a Graphic or a Button, depth first: a parent before
  // its children, siblings in order. Sub-canvases are walked as part of their root.
  static std::vector<GameObject*> Elements(const Canvas& canvas);
  // Elements of every overlay canvas, the canvases in their draw order.
  static std::vector<GameObject*> AllElements(const SceneManager& scenes);
};

}  // namespace curbside
