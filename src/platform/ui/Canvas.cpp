/*
 * Sizes and places a tree of interface rects, either over the screen or on a panel in the 3D
 * scene. Mode and scale are always taken from the topmost canvas, so a sub-canvas follows its
 * root. A layout pass first places the root's own transform, then walks the active children
 * top-down, handing each rect to the level below. It runs when a root is enabled and again every
 * late tick.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Ray.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

namespace {

// Goes all the way up instead of stopping at the first canvas met, so with several nested canvases
// the last one found is the root.
const Canvas& TopCanvas(const Canvas& canvas) {
  const Canvas* root = &canvas;
  for (const GameObject* o = canvas.gameObject().Parent(); o; o = o->Parent())
    if (const auto* c = o->GetComponent<Canvas>()) root = c;
  return *root;
}

// Guards the division and logarithms in ScaleFactor.
bool HasValidReference(const Canvas& c) { return c.ReferenceResolution.x > 0.0f && c.ReferenceResolution.y > 0.0f; }

// A world-space root's rect in its own plane: SizeDelta around the pivot at the origin.
PixelRect WorldRect(const Canvas& root) {
  const RectTransform* own = root.gameObject().GetComponent<RectTransform>();
  // Supplies the size and pivot a RectTransform starts with, so an object without one gets the
  // same rect as an untouched one.
  const RectTransform defaults;
  const glm::vec2 size = own ? own->SizeDelta : defaults.SizeDelta;
  const glm::vec2 pivot = own ? own->Pivot : defaults.Pivot;
  // The pivot lands on the origin: size 400 x 200 with pivot (0.5, 0) gives x from -200 to 200 and
  // y from 0 to 200.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace

void Canvas::Describe(FieldTable<Canvas>& t) {
  t.Field("RenderMode", &Canvas::RenderMode)
      .Field("SortOrder", &Canvas::SortOrder)
      .Field("ScaleWithScreenSize", &Canvas::ScaleWithScreenSize)
      .Field("ReferenceResolution", &Canvas::ReferenceResolution)
      .Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight);
}

bool Canvas::IsRootCanvas() const { return &TopCanvas(*this) == this; }

Canvas& Canvas::RootCanvas() { return const_cast<Canvas&>(TopCanvas(*this)); }

bool Canvas::IsWorldSpace() const { return TopCanvas(*this).RenderMode == CanvasRenderMode::WorldSpace; }

float Canvas::ScaleFactor() const {
  const Canvas& root = TopCanvas(*this);
  if (root.RenderMode == CanvasRenderMode::WorldSpace) return 1.0f;
  if (!root.ScaleWithScreenSize || !HasValidReference(root)) return 1.0f;
  const glm::vec2 ratio = engine().screen().Size() / root.ReferenceResolution;
  const float match = std::clamp(root.MatchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at match 0.5 give log values 1 and
  // -1, so the factor is 1, where a plain average would give 1.25. A 540 x 960 screen against 1080
  // x 1920 gives 0.5 at any match.
  return std::exp2(glm::mix(std::log2(ratio.x), std::log2(ratio.y), match));
}

PixelRect Canvas::ScreenRect() {
  if (!IsRootCanvas())
    if (auto* rect = gameObject().GetComponent<RectTransform>()) return rect->ScreenRect();
  if (RenderMode == CanvasRenderMode::WorldSpace) return WorldRect(*this);
  return engine().screen().FullRect();
}

glm::vec2 Canvas::Size() const {
  const Canvas& root = TopCanvas(*this);
  if (root.RenderMode == CanvasRenderMode::WorldSpace) return WorldRect(root).Size();
  // For example, 540 x 960 pixels at factor 0.5 are 1080 x 1920 canvas units.
  return engine().screen().Size() / ScaleFactor();
}

glm::vec3 Canvas::LayoutToWorld(glm::vec3 layout) const {
  const Canvas& root = TopCanvas(*this);
  if (root.RenderMode != CanvasRenderMode::WorldSpace) return layout;
  return root.transform().TransformPoint(layout);
}

glm::vec3 Canvas::WorldToLayout(glm::vec3 world) const {
  const Canvas& root = TopCanvas(*this);
  if (root.RenderMode != CanvasRenderMode::WorldSpace) return world;
  return root.transform().InverseTransformPoint(world);
}

std::optional<glm::vec2> Canvas::RayToLayoutPoint(const Ray& ray) const {
  if (!ray.IsValid()) return std::nullopt;
  // In the canvas's own space the plane is z = 0; the ray's direction there need not be unit.
  const glm::vec3 origin = WorldToLayout(ray.Origin());
  // Transforming two points and subtracting carries the canvas's rotation and scale into the
  // direction, while its position cancels out.
  const glm::vec3 ahead = WorldToLayout(ray.PointAt(1.0f)) - origin;
  // A canvas squashed flat along z has no space of its own to meet the ray in: NaN fails here too.
  if (!(std::abs(ahead.z) >= 1e-6f)) return std::nullopt;
  // Solves origin.z + along * ahead.z = 0: from z = -4 with a step of 2 the plane is met at along
  // = 2. A negative result means the plane lies behind the ray.
  const float along = -origin.z / ahead.z;
  if (!(along >= 0.0f)) return std::nullopt;
  const glm::vec2 hit = glm::vec2(origin + ahead * along);
  if (!std::isfinite(hit.x) || !std::isfinite(hit.y)) return std::nullopt;
  return hit;
}

namespace {

// Top-down over the active objects below `parent`, whose rect is `parentRect`; an object without
// a rect passes its parent's on to its children, as RectTransform::ParentRect looks past it.
void LayOutChildren(GameObject& parent, const PixelRect& parentRect, float scale, const Canvas* worldCanvas) {
  for (GameObject* child : parent.Children()) {
    // Skips the whole subtree, so rects below an inactive object keep their last layout until it
    // is active again.
    if (!child->ActiveSelf()) continue;
    RectTransform* rect = child->GetComponent<RectTransform>();
    LayOutChildren(*child, rect ? rect->LayOutWithin(parentRect, scale, worldCanvas) : parentRect, scale, worldCanvas);
  }
}

}  // namespace

void Canvas::UpdateLayout() {
  // Comes before the walk so that the children are placed under the root's current position and
  // scale.
  if (IsRootCanvas()) PlaceOwnTransform();
  RectTransform* own = gameObject().GetComponent<RectTransform>();
  // A sub-canvas, or a root that has a RectTransform, starts from that component's rect and scale;
  // otherwise the canvas supplies both.
  const PixelRect rect = own ? own->ScreenRect() : ScreenRect();
  const Canvas* worldCanvas = IsWorldSpace() ? &RootCanvas() : nullptr;
  LayOutChildren(gameObject(), rect, own ? own->ScaleFactor() : ScaleFactor(), worldCanvas);
}

void Canvas::PlaceOwnTransform() {
  if (RenderMode == CanvasRenderMode::WorldSpace) return;
  Transform& t = transform();
  const glm::vec2 centre = engine().screen().FullRect().Center();
  // Only x and y are driven by the screen; the object keeps its depth.
  t.SetPosition({centre, t.Position().z});
  const float scale = ScaleFactor();
  t.SetLocalScale({scale, scale, 1.0f});
}

// Reports bad settings without changing the fields. ScaleFactor applies the fallback of 1 and the
// clamp itself each time, so values changed later are covered too.
void Canvas::OnCreated() {
  if (!HasValidReference(*this))
    Debug::LogError("Canvas: ReferenceResolution must be positive on " + gameObject().Name() +
                        "; drawing at one pixel per unit",
                    this);
  if (MatchWidthOrHeight < 0.0f || MatchWidthOrHeight > 1.0f)
    Debug::LogWarning("Canvas: MatchWidthOrHeight outside 0..1 on " + gameObject().Name() + "; clamped", this);
}

void Canvas::OnEnabled() {
  // Lays out at once, so the rects do not have to wait for the first late tick.
  if (IsRootCanvas()) UpdateLayout();
}

void Canvas::OnLateTick() {
  // The root walks its sub-canvases too.
  if (IsRootCanvas()) UpdateLayout();
}

}  // namespace curbside
