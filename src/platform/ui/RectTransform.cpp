/*
 * Computes an interface object's rectangle from its parent's and keeps the object's transform in
 * step with it. ScreenRect climbs to the root canvas through ParentRect, then each level on the
 * way down runs LayOutWithin, which absorbs outside moves of the transform, computes the rect and
 * places the transform again. The placed_ fields remember the last placement, so that the next
 * layout can tell a move from its own work.
 */
#include "platform/ui/RectTransform.h"

#include <glm/common.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"

namespace curbside {

void RectTransform::Describe(FieldTable<RectTransform>& t) {
  t.Field("AnchorMin", &RectTransform::AnchorMin)
      .Field("AnchorMax", &RectTransform::AnchorMax)
      .Field("Pivot", &RectTransform::Pivot)
      .Field("AnchoredPosition", &RectTransform::AnchoredPosition)
      .Field("SizeDelta", &RectTransform::SizeDelta);
}

Canvas* RectTransform::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

float RectTransform::ScaleFactor() const {
  const Canvas* canvas = GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

PixelRect RectTransform::ScreenRect() {
  if (auto* canvas = gameObject().GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
    return CanvasOwnRect(*canvas);

  // Parents first: they take in their own moves before this one is measured against them.
  const PixelRect parent = ParentRect();
  const Canvas* canvas = GetCanvas();
  if (!canvas) return LayOutWithin(parent, 1.0f);
  // Only a world-space canvas is handed on; null means that layout points are used as world
  // positions directly.
  return LayOutWithin(parent, canvas->ScaleFactor(), canvas->IsWorldSpace() ? canvas : nullptr);
}

PixelRect RectTransform::LayOutWithin(const PixelRect& parent, float scale, const Canvas* worldCanvas) {
  // This must run before the arithmetic, because it changes AnchoredPosition, and before
  // PlaceTransform, which would overwrite the move.
  AbsorbTransformMove(scale, worldCanvas);

  // With a parent of 800 by 600 at the origin, anchors and pivot of 0.5, AnchoredPosition (10, 0),
  // SizeDelta (100, 100) and scale 2, both corners are (400, 300), size is (200, 200), the pivot
  // point (420, 300) and min (320, 200).
  const glm::vec2 cornerMin = parent.Min() + parent.Size() * AnchorMin;
  const glm::vec2 cornerMax = parent.Min() + parent.Size() * AnchorMax;
  const glm::vec2 size = (cornerMax - cornerMin) + SizeDelta * scale;
  const glm::vec2 pivotPoint = glm::mix(cornerMin, cornerMax, Pivot) + AnchoredPosition * scale;
  const glm::vec2 min = pivotPoint - Pivot * size;
  PlaceTransform(pivotPoint, worldCanvas);
  return {min.x, min.y, size.x, size.y};
}

PixelRect RectTransform::LocalRect() {
  const glm::vec2 size = ScreenRect().Size() / ScaleFactor();
  return {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) {
  const PixelRect rect = ScreenRect();
  return rect.Min() + Pivot * rect.Size() + local * ScaleFactor();
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 pixel) {
  const PixelRect rect = ScreenRect();
  return (pixel - (rect.Min() + Pivot * rect.Size())) / ScaleFactor();
}

void RectTransform::SetScreenPosition(glm::vec2 pixel) {
  const PixelRect rect = ScreenRect();
  const glm::vec2 pivotPoint = rect.Min() + Pivot * rect.Size();
  AnchoredPosition += (pixel - pivotPoint) / ScaleFactor();
  // Lays out again at once so that the transform follows the new AnchoredPosition.
  ScreenRect();
}

// Ancestors without a RectTransform or root canvas are skipped; with none left, the full screen is
// the parent.
PixelRect RectTransform::ParentRect() {
  for (GameObject* o = gameObject().Parent(); o; o = o->Parent()) {
    if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
      canvas->PlaceOwnTransform();
      return canvas->ScreenRect();
    }
    if (auto* rect = o->GetComponent<RectTransform>()) return rect->ScreenRect();
  }
  return engine().screen().FullRect();
}

PixelRect RectTransform::CanvasOwnRect(Canvas& canvas) {
  // A world-space canvas's rect is authored, not the screen's.
  if (canvas.IsWorldSpace()) return canvas.ScreenRect();
  canvas.PlaceOwnTransform();
  const glm::vec2 size = canvas.Size();
  // With both anchors at the corner and a centred pivot, a canvas of 800 by 600 units gets
  // SizeDelta (800, 600) and AnchoredPosition (400, 300).
  AnchorMin = AnchorMax = glm::vec2(0.0f);
  Pivot = glm::vec2(0.5f);
  SizeDelta = size;
  AnchoredPosition = size * 0.5f;
  return canvas.ScreenRect();
}

void RectTransform::AbsorbTransformMove(float scale, const Canvas* worldCanvas) {
  GameObject* parent = gameObject().Parent();
  const glm::vec3 local = transform().LocalPosition();
  // Before the first placement there is nothing to compare with, after a change of parent
  // placedLocal_ belongs to another space, and a scale of zero cannot be divided by.
  if (!placed_ || placedParent_.Get() != parent || local == placedLocal_ || scale <= 0.0f) return;
  // Both points go through the parent's present transform, so a move of the parent itself cancels
  // out. A shift of 30 pixels at scale 2 adds 15 to AnchoredPosition.
  glm::vec3 now = parent ? parent->transform().TransformPoint(local) : local;
  glm::vec3 then = parent ? parent->transform().TransformPoint(placedLocal_) : placedLocal_;
  if (worldCanvas) {
    now = worldCanvas->WorldToLayout(now);
    then = worldCanvas->WorldToLayout(then);
  }
  AnchoredPosition += glm::vec2(now - then) / scale;
}

void RectTransform::PlaceTransform(glm::vec2 pivotPixel, const Canvas* worldCanvas) {
  GameObject* parent = gameObject().Parent();
  Transform& t = transform();
  glm::vec3 world(pivotPixel, t.Position().z);
  // On a world-space canvas the pivot lies in the canvas's plane, at the depth the object has there.
  if (worldCanvas)
    world = worldCanvas->LayoutToWorld(glm::vec3(pivotPixel, worldCanvas->WorldToLayout(t.Position()).z));
  glm::vec3 local = parent ? parent->transform().InverseTransformPoint(world) : world;
  // Depth is not the layout's business; keep it exactly so it never drifts.
  local.z = t.LocalPosition().z;
  t.SetLocalPosition(local);
  placed_ = true;
  // Remembers the position just set, so an untouched transform compares equal next time.
  placedLocal_ = local;
  placedParent_ = parent;
}

// Records a first placement, so that later moves of the transform can be absorbed.
void RectTransform::OnEnabled() { ScreenRect(); }

}  // namespace curbside
