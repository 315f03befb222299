#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/scene/Object.h"

namespace curbside {

class Button;
class GameObject;
class Input;
class SceneManager;

// The interface's pointer service, owned by the engine (Engine::eventSystem()).
//
// Hits: the pointer hits the topmost element (InterfaceWalk order, reversed) under it that is
// a hit target: an object with an active, enabled Graphic whose RaycastTarget is set, or with
// an active, enabled Button and no Graphic at all. Inactive objects, inactive or disabled
// canvases and graphics with RaycastTarget off are never hit. A non-interactable button's
// image still counts as over the interface. World-space canvases come under every overlay: the
// main camera's ray through the point meets the canvas's plane, and the element whose rect
// holds that point of the plane is hit (higher SortOrder first, then topmost in the canvas),
// whatever 3D object stands in front of it.
//
// Clicks: when the primary pointer (mouse button 0 or the first touch) goes down, the button
// under it (the hit object's nearest Button, itself or a parent) becomes the selected object;
// down over anything else clears the selection. The button is pressed when the same pointer
// comes up over that same button, so sliding off a button cancels it, as players expect. A
// cancelled touch presses nothing. Update runs at the start of frame stage 4, before the
// component ticks, so a tick sees this frame's clicks already done.
class EventSystem {
 public:
  EventSystem(const SceneManager& scenes, const Input& input) : scenes_(scenes), input_(input) {}

  // Whether the mouse pointer is over an interface hit target.
  bool IsPointerOverGameObject() const;
  // Whether the touch with this finger id is over one; false when no such touch exists.
  bool IsPointerOverGameObject(int fingerId) const;
  // The topmost hit target at a screen point (pixels, bottom-left origin), or null.
  GameObject* Raycast(glm::vec2 pixel) const;
  // Every hit target at the point, topmost first.
  std::vector<GameObject*> RaycastAll(glm::vec2 pixel) const;

  // The selected object, or null (also once it has been destroyed). Valid for this frame only.
  GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object) { selected_ = object; }

  // Buttons with this operation, in scene order; active ones only unless asked.
  std::vector<Button*> FindButtons(const std::string& operation, bool includeInactive = false) const;
  Button* FindButton(const std::string& operation, bool includeInactive = false) const;
  // The script's `press OPERATION`: presses the topmost pressable button with that operation on
  // an active canvas. False when there is none.
  bool PressOperation(const std::string& operation);
  // Called with the operation of every press PressOperation made (a recorder listens here).
  using PressObserver = std::function<void(const std::string& operation)>;
  void SetPressObserver(PressObserver observer) { pressObserver_ = std::move(observer); }

  // Engine only: turns this frame's pointer input into selection and clicks.
  void Update();

 private:
  enum class Release { Held, Released, Cancelled };
  struct PointerPress {
    bool active = false;
    bool mouse = true;
    int fingerId = 0;
    Ref<Button> button;
  };

  bool IsHitAt(GameObject& element, glm::vec2 pixel) const;
  // Hit targets at the point, topmost first; stops at the first when firstOnly.
  void CollectHits(glm::vec2 pixel, bool firstOnly, std::vector<GameObject*>& hits) const;
  // Every element that can be pressed or hit: overlays and then world-space canvases, each
  // topmost first.
  std::vector<GameObject*> ElementsTopmostFirst() const;
  Button* ButtonAt(glm::vec2 pixel) const;
  void BeginPress();
  void FinishPressIfReleased();
  Release CheckRelease(glm::vec2& at) const;

  const SceneManager& scenes_;
  const Input& input_;
  Ref<GameObject> selected_;
  PointerPress press_;
  PressObserver pressObserver_;
};

}  // namespace curbside
