#include "platform/desktop/SceneDrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animator.h"
#include "platform/desktop/FigureMotion.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OutlineEffect.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceWalk.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace curbside {

namespace {

// Acts on a point from right to left: scale first, then rotation, then translation. Another order
// would scale the position or skew the rotated shape.
glm::mat4 WorldMatrix(const Transform& t) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::scale(m, t.LossyScale());
}

bool AnyHighlighted(const std::vector<Material>& slots) {
  return std::any_of(slots.begin(), slots.end(), [](const Material& m) { return m.Highlighted; });
}

bool IsOutlined(const GameObject& object) {
  // Starts at the object itself and climbs to the root. A disabled outline does not end the
  // search; one further up still counts.
  for (const GameObject* o = &object; o; o = o->Parent())
    for (OutlineEffect* outline : o->GetComponents<OutlineEffect>())
      if (outline->IsActiveAndEnabled()) return true;
  return false;
}

// Spreads the figures' steps by their slot in the object table, which stays put for a life.
float PhaseOf(const GameObject& object) {
  // Only the fraction of each multiple is kept, which puts neighbouring slots far apart in the
  // cycle: slot 1 lands at 0.618 of a turn, slot 2 at 0.236, slot 3 at 0.854.
  const float golden = 0.618034f * static_cast<float>(object.SlotIndex());
  return 6.2831853f * (golden - std::floor(golden));
}

// Whether the figure a sprite rides on (the object of its nearest Animator) wears a highlighted
// material, so the sprite lifts with it.
bool FigureHighlighted(const Animator* animator) {
  if (!animator) return false;
  const GameObject& figure = animator->gameObject();
  if (const auto* mesh = figure.GetComponent<MeshRenderer>()) return mesh->material.Highlighted;
  if (const auto* skinned = figure.GetComponent<SkinnedMeshRenderer>()) return AnyHighlighted(skinned->Materials);
  return false;
}

}  // namespace

glm::vec4 SceneDrawList::SlotColor(const std::vector<Material>& slots, std::size_t index,
                                   const std::optional<glm::vec4>& partColor) {
  // With two slots, index 2 takes the part's own colour if it has one, otherwise the colour of
  // slot 1. The empty check matters because back() on an empty vector is undefined.
  if (index < slots.size()) return slots[index].Color;
  if (partColor) return *partColor;
  return slots.empty() ? glm::vec4(1.0f) : slots.back().Color;
}

PoseInput SceneDrawList::PoseOf(const Animator* animator) {
  if (!animator || !animator->IsActiveAndEnabled()) return {};
  PoseInput pose;
  pose.walking = animator->GetBool("Walk");
  pose.sitting = animator->GetBool("Sit");
  pose.travelled = static_cast<float>(animator->Travelled());
  pose.phase = PhaseOf(animator->gameObject());
  return pose;
}

glm::mat4 SceneDrawList::Animated(const Animator* animator, const glm::mat4& model, bool pickable, float seconds) {
  // A stopped animator drives no walk or seat, but the figure still shows its lift, shake, squash,
  // rock and placement: a refilled stack's animator is off once its passengers stand.
  if (!animator || !animator->gameObject().ActiveInHierarchy()) return model;
  const bool running = animator->Enabled();
  const FigureMotion::Flags flags =
      running ? FigureMotion::Flags{animator->GetBool("Walk"), animator->GetBool("Sit"), animator->GetBool("Down")}
              : FigureMotion::Flags{};
  const float shake = animator->ShakeAge();
  const float squash = animator->SquashAge();
  const float rock = animator->RockAge();
  // A walk takes the figure wherever its object goes: no glide then.
  const glm::vec3 placed = animator->DrawOffset() + (flags.walk ? glm::vec3(0.0f) : animator->GlideOffset());
  const float placedScale = animator->DrawScale() * (flags.walk ? 1.0f : animator->GlideScale());
  const bool replaced = placed != glm::vec3(0.0f) || placedScale != 1.0f;
  if (!flags.walk && !flags.sit && !flags.down && !pickable && !replaced && shake < 0.0f && squash < 0.0f && rock < 0.0f)
    return model;
  const glm::mat4 frame = WorldMatrix(animator->transform());
  const glm::mat4 placement = glm::scale(glm::translate(glm::mat4(1.0f), placed), glm::vec3(placedScale));
  const glm::mat4 lift = pickable && !flags.walk ? FigureMotion::PickableLift(seconds) : glm::mat4(1.0f);
  const glm::mat4 motion = lift * FigureMotion::Shake(shake, Animator::kShakeSeconds) *
                           FigureMotion::Rock(rock, Animator::kRockSeconds, animator->RockDegrees()) *
                           FigureMotion::Squash(squash, animator->SquashSeconds(), animator->SquashStrength()) *
                           FigureMotion::Offset(flags, MeshPose::StepPhase(PoseOf(animator)));
  // The placement is in world units: applied outside the animator's own frame, scaled about its feet.
  const glm::mat4 atFeet = glm::translate(glm::mat4(1.0f), animator->transform().Position());
  return atFeet * placement * glm::inverse(atFeet) * frame * motion * glm::inverse(frame) * model;
}

std::optional<DrawItem> SceneDrawList::ItemOf(Renderer& renderer, float seconds) {
  DrawItem item;
  if (auto* mesh = dynamic_cast<MeshRenderer*>(&renderer)) {
    item.mesh = mesh->Mesh;
    item.slots = {mesh->material};
  } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer)) {
    item.mesh = skinned->Mesh;
    item.slots = skinned->Materials;
    item.blend = std::clamp(skinned->GetBlendShapeWeight(0) / 100.0f, 0.0f, 1.0f);
  } else {
    return std::nullopt;
  }
  const bool highlighted = AnyHighlighted(item.slots);
  // One search for the figure's animator serves its motion and its pose.
  const Animator* animator = renderer.gameObject().GetComponentInParent<Animator>();
  const bool figure = animator != nullptr;
  item.model = Animated(animator, WorldMatrix(renderer.transform()), highlighted && figure, seconds);
  item.pose = PoseOf(animator);
  item.highlighted = highlighted && !figure;
  item.outlined = IsOutlined(renderer.gameObject());
  return item;
}

std::vector<DrawItem> SceneDrawList::Collect(Engine& engine) {
  std::vector<DrawItem> items;
  const float seconds = engine.time().TimeSinceLevelLoad();
  for (Renderer* renderer : engine.scenes().FindObjectsOfType<Renderer>()) {
    if (!renderer->IsVisible()) continue;
    if (auto item = ItemOf(*renderer, seconds)) items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace curbside

namespace curbside {

std::vector<OverlayItem> SceneDrawList::CollectOverlays(Engine& engine) {
  std::vector<OverlayItem> items;
  const float seconds = engine.time().TimeSinceLevelLoad();
  for (Renderer* renderer : engine.scenes().FindObjectsOfType<Renderer>()) {
    if (!renderer->IsVisible()) continue;
    OverlayItem item;
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer)) {
      item.kind = OverlayItem::Kind::Sprite;
      item.color = sprite->Color;
      item.size = sprite->Size;
      item.sprite = sprite->Sprite;
      item.order = sprite->SortingOrder;
    } else if (auto* label = dynamic_cast<WorldText*>(renderer)) {
      if (label->Content.empty()) continue;
      item.kind = OverlayItem::Kind::Text;
      item.color = label->Color;
      item.text = label->Content;
      item.fontSize = label->FontSize;
      item.order = label->SortingOrder;
    } else {
      continue;
    }
    // A sprite on a walking or seated figure moves with it (a colour symbol on a head).
    const Animator* animator = renderer->gameObject().GetComponentInParent<Animator>();
    item.model = Animated(animator, WorldMatrix(renderer->transform()), FigureHighlighted(animator), seconds);
    items.push_back(std::move(item));
  }
  std::stable_sort(items.begin(), items.end(), [](const OverlayItem& a, const OverlayItem& b) { return a.order < b.order; });
  return items;
}

}  // namespace curbside

namespace curbside {

namespace {

// An image or label's quad on its canvas: the canvas's world matrix moved to the rect's centre.
std::optional<OverlayItem> InterfaceItemOf(GameObject& element, const glm::mat4& canvasModel) {
  RectTransform* rect = element.GetComponent<RectTransform>();
  Graphic* graphic = element.GetComponent<Graphic>();
  // Elements lacking a rect or a graphic, such as pure containers, yield no item.
  if (!rect || !graphic || !graphic->IsActiveAndEnabled() || graphic->Color.a <= 0.0f) return std::nullopt;
  const PixelRect area = rect->ScreenRect();
  const glm::vec3 centre(area.Center(), 0.0f);
  OverlayItem item;
  item.color = graphic->Color;
  item.depth = graphic->MaterialForRendering()->DepthTest(DepthCompare::LessEqual);
  item.model = glm::translate(canvasModel, centre);
  if (auto* image = dynamic_cast<Image*>(graphic)) {
    item.kind = OverlayItem::Kind::Sprite;
    // The size stays in canvas units; the canvas's scale, already part of the model matrix, brings
    // it to world size.
    item.size = area.Size();
    item.sprite = image->Sprite;
  } else if (auto* label = dynamic_cast<Text*>(graphic)) {
    if (label->Content.empty()) return std::nullopt;
    item.kind = OverlayItem::Kind::Text;
    item.text = label->Content;
    item.fontSize = label->FontSize;
    // World labels read along their object's -x (they face the camera from behind); a canvas
    // is seen from its front, so its labels are turned over.
    item.model = glm::scale(item.model, glm::vec3(-1.0f, 1.0f, 1.0f));
  } else {
    return std::nullopt;
  }
  return item;
}

}  // namespace

// The items keep the default order of 0, so their sequence in the vector alone tells what lies in
// front. Sorting them by anything else would lose it.
std::vector<OverlayItem> SceneDrawList::CollectInterface(Engine& engine) {
  std::vector<OverlayItem> items;
  for (Canvas* canvas : InterfaceWalk::WorldCanvases(engine.scenes())) {
    const glm::mat4 canvasModel = WorldMatrix(canvas->transform());
    for (GameObject* element : InterfaceWalk::Elements(*canvas))
      if (auto item = InterfaceItemOf(*element, canvasModel)) items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace curbside
