#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

#include "platform/screen/PixelRect.h"
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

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
class Canvas : public Component {
 public:
  std::int32_t SortOrder = 0;
  bool ScaleWithScreenSize = true;
  glm::vec2 ReferenceResolution{1080.0f, 1920.0f};  // canvas units [Limit: > 0]
  float MatchWidthOrHeight = 0.0f;                   // [Limit: 0..1]

  static void Describe(FieldTable<Canvas>& t);

  // No canvas above it in the hierarchy.
  bool IsRootCanvas() const;
  // The topmost canvas of this canvas's hierarchy (itself when it is a root).
  Canvas& RootCanvas();
  // Pixels per canvas unit; a sub-canvas uses its root's. Bad reference values give 1.
  float ScaleFactor() const;
  // Pixels, bottom-left origin: the whole screen for a root canvas, its rect for a sub-canvas.
  PixelRect ScreenRect();
  // The root canvas's size in canvas units: the screen size divided by the scale factor.
  glm::vec2 Size() const;

  // Lays out every rect of this canvas now and places their transforms (also runs every late
  // tick, so transforms read right in the frame after a screen change).
  void UpdateLayout();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnLateTick() override;

 private:
  friend class RectTransform;
  // Root canvas only: puts the object at the screen centre with the scale factor as its scale.
  void PlaceOwnTransform();
};

}  // namespace curbside
