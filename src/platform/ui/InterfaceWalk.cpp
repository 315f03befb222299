/*
 * Finds the root canvases of one render mode, sorts them into draw order and flattens each one's
 * object tree into a list of elements. AllElements joins the overlay lists, so the last entry is
 * the topmost.
 */
#include "platform/ui/InterfaceWalk.h"

#include <algorithm>

#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace curbside {

namespace {

// Enabled state is not checked, so callers must test the components themselves.
bool IsElement(const GameObject& o) { return o.GetComponent<Graphic>() || o.GetComponent<Button>(); }

void Visit(GameObject& o, std::vector<GameObject*>& out) {
  // An inactive object cuts off its whole subtree.
  if (!o.ActiveInHierarchy()) return;
  if (IsElement(o)) out.push_back(&o);
  for (GameObject* child : o.Children()) Visit(*child, out);
}

std::vector<Canvas*> RootCanvases(const SceneManager& scenes, CanvasRenderMode mode) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : scenes.FindObjectsOfType<Canvas>())
    if (c->RenderMode == mode && c->IsActiveAndEnabled() && c->IsRootCanvas()) canvases.push_back(c);
  // The sort must be stable: canvases A, B, C found with SortOrder 5, 0, 5 come out as B, A, C,
  // which leaves C over A.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
  return canvases;
}

}  // namespace

std::vector<Canvas*> InterfaceWalk::Canvases(const SceneManager& scenes) {
  return RootCanvases(scenes, CanvasRenderMode::ScreenSpaceOverlay);
}

std::vector<Canvas*> InterfaceWalk::WorldCanvases(const SceneManager& scenes) {
  return RootCanvases(scenes, CanvasRenderMode::WorldSpace);
}

std::vector<GameObject*> InterfaceWalk::Elements(const Canvas& canvas) {
  std::vector<GameObject*> elements;
  Visit(canvas.gameObject(), elements);
  return elements;
}

std::vector<GameObject*> InterfaceWalk::AllElements(const SceneManager& scenes) {
  std::vector<GameObject*> all;
  for (const Canvas* canvas : Canvases(scenes)) {
    auto elements = Elements(*canvas);
    all.insert(all.end(), elements.begin(), elements.end());
  }
  return all;
}

}  // namespace curbside
