#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

namespace {

const Canvas& TopCanvas(const Canvas& canvas) {
  const Canvas* root = &canvas;
  for (const GameObject* o = canvas.gameObject().Parent(); o; o = o->Parent())
    if (const auto* c = o->GetComponent<Canvas>()) root = c;
  return *root;
}

bool HasValidReference(const Canvas& c) { return c.ReferenceResolution.x > 0.0f && c.ReferenceResolution.y > 0.0f; }

}  // namespace

void Canvas::Describe(FieldTable<Canvas>& t) {
  t.Field("SortOrder", &Canvas::SortOrder)
      .Field("ScaleWithScreenSize", &Canvas::ScaleWithScreenSize)
      .Field("ReferenceResolution", &Canvas::ReferenceResolution)
      .Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight);
}

bool Canvas::IsRootCanvas() const { return &TopCanvas(*this) == this; }

Canvas& Canvas::RootCanvas() { return const_cast<Canvas&>(TopCanvas(*this)); }

float Canvas::ScaleFactor() const {
  const Canvas& root = TopCanvas(*this);
  if (!root.ScaleWithScreenSize || !HasValidReference(root)) return 1.0f;
  const glm::vec2 ratio = engine().screen().Size() / root.ReferenceResolution;
  const float match = std::clamp(root.MatchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(glm::mix(std::log2(ratio.x), std::log2(ratio.y), match));
}

PixelRect Canvas::ScreenRect() {
  if (!IsRootCanvas())
    if (auto* rect = gameObject().GetComponent<RectTransform>()) return rect->ScreenRect();
  return engine().screen().FullRect();
}

glm::vec2 Canvas::Size() const { return engine().screen().Size() / ScaleFactor(); }

namespace {

// Top-down over the active objects below `parent`, whose rect is `parentRect`; an object without
// a rect passes its parent's on to its children, as RectTransform::ParentRect looks past it.
void LayOutChildren(GameObject& parent, const PixelRect& parentRect, float scale) {
  for (GameObject* child : parent.Children()) {
    if (!child->ActiveSelf()) continue;
    RectTransform* rect = child->GetComponent<RectTransform>();
    LayOutChildren(*child, rect ? rect->LayOutWithin(parentRect, scale) : parentRect, scale);
  }
}

}  // namespace

void Canvas::UpdateLayout() {
  if (IsRootCanvas()) PlaceOwnTransform();
  RectTransform* own = gameObject().GetComponent<RectTransform>();
  const PixelRect rect = own ? own->ScreenRect() : engine().screen().FullRect();
  LayOutChildren(gameObject(), rect, own ? own->ScaleFactor() : ScaleFactor());
}

void Canvas::PlaceOwnTransform() {
  Transform& t = transform();
  const glm::vec2 centre = engine().screen().FullRect().Center();
  t.SetPosition({centre, t.Position().z});
  const float scale = ScaleFactor();
  t.SetLocalScale({scale, scale, 1.0f});
}

void Canvas::OnCreated() {
  if (!HasValidReference(*this))
    Debug::LogError("Canvas: ReferenceResolution must be positive on " + gameObject().Name() +
                        "; drawing at one pixel per unit",
                    this);
  if (MatchWidthOrHeight < 0.0f || MatchWidthOrHeight > 1.0f)
    Debug::LogWarning("Canvas: MatchWidthOrHeight outside 0..1 on " + gameObject().Name() + "; clamped", this);
}

void Canvas::OnEnabled() {
  if (IsRootCanvas()) UpdateLayout();
}

void Canvas::OnLateTick() {
  // The root walks its sub-canvases too.
  if (IsRootCanvas()) UpdateLayout();
}

}  // namespace curbside
