/*
 * Answers which interface objects lie under a point and turns pointer presses into button clicks.
 * Point queries go through CollectHits, which reads InterfaceWalk's draw order backwards so that
 * what is drawn last is found first. Clicks are a small state machine over press_: Update calls
 * BeginPress to record the pointer and its button, then FinishPressIfReleased polls that same
 * pointer until it lets go. Hits are not cached, so each query walks the scenes again.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <optional>

#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Ray.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InterfaceWalk.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

namespace {

// Graphics outrank the button. An object with an enabled Button and one Image whose RaycastTarget
// is off is not hit, while the same Button without the Image is.
bool IsHitTarget(const GameObject& o) {
  const auto graphics = o.GetComponents<Graphic>();
  if (graphics.empty()) {
    const Button* button = o.GetComponent<Button>();
    return button && button->IsActiveAndEnabled();
  }
  return std::any_of(graphics.begin(), graphics.end(),
                     [](const Graphic* g) { return g->RaycastTarget && g->IsActiveAndEnabled(); });
}

const Touch* FindTouch(const Input& input, int fingerId) {
  for (const Touch& t : input.Touches())
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

}  // namespace

bool EventSystem::IsPointerOverGameObject() const { return Raycast(input_.MousePosition()) != nullptr; }

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
  const Touch* touch = FindTouch(input_, fingerId);
  return touch && Raycast(touch->position) != nullptr;
}

// The flag test comes first because ContainsScreenPoint lays out the rect and its parents. For a
// world-space canvas, pixel is a point in that canvas's layout units.
bool EventSystem::IsHitAt(GameObject& element, glm::vec2 pixel) const {
  if (!IsHitTarget(element)) return false;
  auto* rect = element.GetComponent<RectTransform>();
  return rect && rect->ContainsScreenPoint(pixel);
}

void EventSystem::CollectHits(glm::vec2 pixel, bool firstOnly, std::vector<GameObject*>& hits) const {
  // Overlays first: they are drawn over everything.
  const auto elements = InterfaceWalk::AllElements(scenes_);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!IsHitAt(**it, pixel)) continue;
    hits.push_back(*it);
    if (firstOnly) return;
  }

  // Then the panels in the scene, where the camera's ray through the point meets each one.
  const auto canvases = InterfaceWalk::WorldCanvases(scenes_);
  // The camera is looked up only when a world-space canvas exists; without a main camera those
  // canvases get no hits.
  const Camera* camera = canvases.empty() ? nullptr : Camera::Main(scenes_);
  if (!camera) return;
  const Ray ray = camera->ScreenPointToRay(pixel);
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    const std::optional<glm::vec2> point = (*canvas)->RayToLayoutPoint(ray);
    if (!point) continue;
    const auto inCanvas = InterfaceWalk::Elements(**canvas);
    for (auto it = inCanvas.rbegin(); it != inCanvas.rend(); ++it) {
      if (!IsHitAt(**it, *point)) continue;
      hits.push_back(*it);
      if (firstOnly) return;
    }
  }
}

GameObject* EventSystem::Raycast(glm::vec2 pixel) const {
  std::vector<GameObject*> hits;
  CollectHits(pixel, true, hits);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 pixel) const {
  std::vector<GameObject*> hits;
  CollectHits(pixel, false, hits);
  return hits;
}

// No position or RaycastTarget is tested here, so PressOperation can reach a button that a pointer
// could not, such as one covered by a panel.
std::vector<GameObject*> EventSystem::ElementsTopmostFirst() const {
  std::vector<GameObject*> elements = InterfaceWalk::AllElements(scenes_);
  std::reverse(elements.begin(), elements.end());
  const auto canvases = InterfaceWalk::WorldCanvases(scenes_);
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    const auto inCanvas = InterfaceWalk::Elements(**canvas);
    elements.insert(elements.end(), inCanvas.rbegin(), inCanvas.rend());
  }
  return elements;
}

std::vector<Button*> EventSystem::FindButtons(const std::string& operation, bool includeInactive) const {
  std::vector<Button*> found;
  for (Button* b : scenes_.FindObjectsOfType<Button>(includeInactive))
    if (b->Operation == operation) found.push_back(b);
  return found;
}

Button* EventSystem::FindButton(const std::string& operation, bool includeInactive) const {
  auto found = FindButtons(operation, includeInactive);
  return found.empty() ? nullptr : found.front();
}

bool EventSystem::PressOperation(const std::string& operation) {
  for (GameObject* element : ElementsTopmostFirst())
    for (Button* b : element->GetComponents<Button>())
      if (b->Operation == operation && b->IsPressable()) {
        // A refused press ends the search rather than trying a button further down, and the
        // observer hears only of presses that succeeded.
        if (!b->Press()) return false;
        if (pressObserver_) pressObserver_(operation);
        return true;
      }
  return false;
}

// Only the topmost hit is looked at. A panel with no Button on itself or its parents therefore
// blocks a button beneath it, while a label inside a button leads up to that button.
Button* EventSystem::ButtonAt(glm::vec2 pixel) const {
  GameObject* hit = Raycast(pixel);
  return hit ? hit->GetComponentInParent<Button>() : nullptr;
}

// The old press must be finished first, since BeginPress overwrites press_.
void EventSystem::Update() {
  // A press under way ends when its pointer lets go.
  if (press_.active) FinishPressIfReleased();
  // A new press starts where the primary pointer went down; a mouse click may also end in
  // the same frame.
  if (input_.PrimaryPointerDown()) {
    BeginPress();
    FinishPressIfReleased();
  }
}

void EventSystem::BeginPress() {
  const bool mouse = input_.GetMouseButtonDown(0);
  Button* button = ButtonAt(input_.PrimaryPointerPosition());
  SetSelectedGameObject(button && button->IsPressable() ? &button->gameObject() : nullptr);
  // The press is tracked even when no pressable button was hit; its button then stays null and the
  // release presses nothing. The 0 stored for a mouse is never read as a finger id.
  press_ = {true, mouse, mouse ? 0 : input_.GetTouch(0).fingerId, nullptr};
  if (button && button->IsPressable()) press_.button = button;
}

void EventSystem::FinishPressIfReleased() {
  glm::vec2 at{0.0f};
  const Release release = CheckRelease(at);
  if (release == Release::Held) return;
  Button* pressed = press_.button.Get();
  // Cleared before Press runs, so whatever the press sets off finds no press under way.
  press_ = {};
  if (release == Release::Released && pressed && ButtonAt(at) == pressed) pressed->Press();
}

// Writes at only when the answer is Released.
EventSystem::Release EventSystem::CheckRelease(glm::vec2& at) const {
  if (press_.mouse) {
    if (input_.GetMouseButton(0)) return Release::Held;
    at = input_.MousePosition();
    return Release::Released;
  }
  const Touch* touch = FindTouch(input_, press_.fingerId);
  // A touch that has vanished from the list counts as cancelled, otherwise the press would stay
  // held for good.
  if (!touch || touch->phase == TouchPhase::Canceled) return Release::Cancelled;
  if (touch->phase != TouchPhase::Ended) return Release::Held;
  at = touch->position;
  return Release::Released;
}

}  // namespace curbside
