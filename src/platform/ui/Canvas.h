#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/screen/PixelRect.h"
#include "platform/scene/Component.h"
#include "platform/ui/CanvasRenderMode.h"

namespace curbside {

template <class T>
class FieldTable;
class Ray;

// The root of an interface: a screen-space overlay that covers the whole screen and is drawn over
// the 3D scene. Canvases draw in ascending SortOrder (equal orders in scene order), so the highest
// order is on top and is hit first. A canvas below another canvas is a sub-canvas: its rect is laid
// out like any other and it draws with its root canvas; only root canvases sort.
//
// Scaling: the interface is authored in canvas units against ReferenceResolution; one canvas
// unit is ScaleFactor() pixels. With ScaleWithScreenSize the factor blends, in log space, the
// width ratio (MatchWidthOrHeight 0) and the height ratio (1):
//   factor = 2 ^ lerp(log2(W / refW), log2(H / refH), match).
// The default matches width: the game is portrait and phones differ mostly in height, so the
// interface keeps its width and tall screens gain room at the top and bottom. Without
// ScaleWithScreenSize one canvas unit is one pixel.
//
// The canvas owns its object's transform: it stands at the screen centre in pixels with the
// scale factor as its scale, so the world position of any interface object is its pivot in
// screen pixels and local points of its rects are in canvas units.
//
// World space (RenderMode WorldSpace, set on the root): the canvas is a panel in the 3D scene.
// Its object's transform is its own (authored, never moved by the layout); its rect is its
// RectTransform's SizeDelta around its Pivot, in canvas units, and one canvas unit is one unit
// of the canvas object's local space (so world units times its scale). The canvas faces a
// viewer who looks along its forward (+z): x runs right, y up. Layout works as on a screen,
// only in the canvas's plane: rects are measured from the canvas's origin, and transforms are
// placed at their pivots in that plane. Its graphics are drawn with the meshes and depth-tested
// against them as their material says (LessEqual unless a material sets its depth test).
class Canvas : public Component {
 public:
  CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
  std::int32_t SortOrder = 0;
  bool ScaleWithScreenSize = true;
  glm::vec2 ReferenceResolution{1080.0f, 1920.0f};  // canvas units [Limit: > 0]
  float MatchWidthOrHeight = 0.0f;                   // [Limit: 0..1]

  static void Describe(FieldTable<Canvas>& t);

  // No canvas above it in the hierarchy.
  bool IsRootCanvas() const;
  // The topmost canvas of this canvas's hierarchy (itself when it is a root).
  Canvas& RootCanvas();
  // Whether the root of this canvas's hierarchy is a world-space canvas.
  bool IsWorldSpace() const;
  // Layout units per canvas unit; a sub-canvas uses its root's. Bad reference values give 1,
  // and so does world space.
  float ScaleFactor() const;
  // The layout rect: pixels, bottom-left origin, the whole screen for a root overlay; for a
  // world-space root its own rect in its plane; a sub-canvas's rect.
  PixelRect ScreenRect();
  // The root canvas's size in canvas units: the screen size divided by the scale factor (world
  // space: its rect's size).
  glm::vec2 Size() const;

  // Layout points (x, y in the layout's units; z depth) to world and back: the same point on an
  // overlay, the canvas's own transform in world space.
  glm::vec3 LayoutToWorld(glm::vec3 layout) const;
  glm::vec3 WorldToLayout(glm::vec3 world) const;
  // World space: the layout point where a world ray meets the canvas's plane from its front
  // or back; none when the ray runs parallel to it or the plane lies behind the ray.
  std::optional<glm::vec2> RayToLayoutPoint(const Ray& ray) const;

  // Lays out every rect of this canvas now and places their transforms (also runs every late
  // tick, so transforms read right in the frame after a screen change).
  void UpdateLayout();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnLateTick() override;

 private:
  friend class RectTransform;
  // Root overlay only: puts the object at the screen centre with the scale factor as its scale.
  // A world-space canvas's transform stays as authored.
  void PlaceOwnTransform();
};

}  // namespace curbside
