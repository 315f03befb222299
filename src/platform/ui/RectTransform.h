#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/screen/PixelRect.h"

namespace curbside {

template <class T>
class FieldTable;
class Canvas;

// The rectangle of an interface object, laid out against its parent's rectangle (the nearest
// ancestor with a RectTransform, else its canvas, i.e. the screen). On a world-space canvas
// (Canvas) "pixels" and "screen" below mean canvas units in the canvas's own plane:
//   anchor corners = parent min + parent size * AnchorMin / AnchorMax (fractions 0..1);
//   size           = anchor corners' span + SizeDelta;
//   pivot point    = lerp(anchor corners, Pivot) + AnchoredPosition;
//   rect           = pivot point - Pivot * size, spanning size.
// AnchoredPosition and SizeDelta are canvas units (scaled by the canvas's ScaleFactor); equal
// anchors pin a fixed-size rect to a point of the parent, apart anchors stretch it. The rect of
// a root canvas's own object is the screen, and the canvas writes these fields to match.
//
// The layout owns the object's transform: each layout places it at the pivot in screen pixels
// (z kept). A move of the transform made since the last layout (a tween, SetPosition) is taken
// into AnchoredPosition first, so moving interface objects through their transform works. A
// re-parented object is laid out afresh against its new parent. Interface objects are laid out
// unrotated and unscaled; rotation and scale of their transforms are ignored.
class RectTransform : public Component {
 public:
  glm::vec2 AnchorMin{0.5f};
  glm::vec2 AnchorMax{0.5f};
  glm::vec2 Pivot{0.5f};
  glm::vec2 AnchoredPosition{0.0f};  // canvas units
  glm::vec2 SizeDelta{100.0f};       // canvas units

  static void Describe(FieldTable<RectTransform>& t);

  // Lays this rect (and its parents) out for the current screen and returns it: pixels,
  // bottom-left origin. Places the transform as described above.
  PixelRect ScreenRect();
  // The rect in its own space: canvas units, relative to the pivot (x, y = -Pivot * size).
  PixelRect LocalRect();
  glm::vec2 Size() { return LocalRect().Size(); }  // canvas units

  // Local points (canvas units from the pivot) to screen pixels and back.
  glm::vec2 LocalToScreen(glm::vec2 local);
  glm::vec2 ScreenToLocal(glm::vec2 pixel);
  bool ContainsScreenPoint(glm::vec2 pixel) { return ScreenRect().Contains(pixel); }
  // Moves the pivot to a screen point (pixels) by changing AnchoredPosition.
  void SetScreenPosition(glm::vec2 pixel);
  // ScreenRect against a parent rect already laid out this pass, at the canvas's scale (pixels
  // per unit): the canvas's layout pass, which visits parents before children, uses it so each
  // rect is laid out once rather than once per descendant.
  // worldCanvas: the root of a world-space canvas this rect is on (null on an overlay), whose
  // plane the layout's points lie in.
  PixelRect LayOutWithin(const PixelRect& parent, float scale, const Canvas* worldCanvas = nullptr);

  // The nearest canvas in this object or its parents; null outside an interface.
  Canvas* GetCanvas() const;
  // Pixels per canvas unit: the root canvas's factor, 1 outside an interface.
  float ScaleFactor() const;

 protected:
  void OnEnabled() override;

 private:
  PixelRect ParentRect();
  // Root canvas's own rect: the screen; writes the fields to match.
  PixelRect CanvasOwnRect(Canvas& canvas);
  void AbsorbTransformMove(float scale, const Canvas* worldCanvas);
  void PlaceTransform(glm::vec2 pivotPixel, const Canvas* worldCanvas);

  bool placed_ = false;
  glm::vec3 placedLocal_{0.0f};
  Ref<GameObject> placedParent_;
};

}  // namespace curbside
