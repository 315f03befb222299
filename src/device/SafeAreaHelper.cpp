/*
 * Fits containers to the safe area by writing their anchors, first in OnStart and again when the
 * watcher sees the safe area change. OnCreated has to run before that, since it registers the
 * component, finds its container and records the starting screen values in the shared state. From
 * then on OnTick, in the first registered component alone, runs the change methods. These store
 * the new values before they notify listeners or re-anchor, so a change is handled once.
 */
#include "device/SafeAreaHelper.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

// The three last... values mean nothing until screenChangeVarsInitialized is set. The order of
// helpers matters too, because its front entry is the watcher.
struct SafeAreaHelper::SharedState {
  ScreenNotification onOrientationChange;
  ScreenNotification onResolutionChange;
  bool isLandscape = false;
  std::vector<Ref<SafeAreaHelper>> helpers;
  bool screenChangeVarsInitialized = false;
  ScreenOrientation lastOrientation = ScreenOrientation::Portrait;
  glm::vec2 lastResolution{0.0f};
  PixelRect lastSafeArea;
};

SafeAreaHelper::SharedState& SafeAreaHelper::Shared() {
  static SharedState state;
  return state;
}

// Replacing the whole struct also clears screenChangeVarsInitialized, so the next component
// created takes fresh screen values. Components that are still alive drop out of the list and stay
// out, as only OnCreated adds them.
void SafeAreaHelper::ResetSharedState() { Shared() = SharedState{}; }

void SafeAreaHelper::Describe(FieldTable<SafeAreaHelper>& t) {
  t.Field("SafeAreaContainer", &SafeAreaHelper::SafeAreaContainer);
}

ScreenNotification& SafeAreaHelper::onOrientationChange() { return Shared().onOrientationChange; }
ScreenNotification& SafeAreaHelper::onResolutionChange() { return Shared().onResolutionChange; }
bool SafeAreaHelper::isLandscape() { return Shared().isLandscape; }
void SafeAreaHelper::setIsLandscape(bool landscape) { Shared().isLandscape = landscape; }

// Builds a separate list without the empty references, so a caller can walk it even if the
// registered list changes meanwhile.
std::vector<SafeAreaHelper*> SafeAreaHelper::Helpers() {
  std::vector<SafeAreaHelper*> live;
  for (const auto& helper : Shared().helpers)
    if (SafeAreaHelper* h = helper.Get()) live.push_back(h);
  return live;
}

void SafeAreaHelper::OnCreated() {
  // Register once, in order of creation.
  auto& helpers = Shared().helpers;
  if (std::find(helpers.begin(), helpers.end(), this) == helpers.end()) helpers.emplace_back(this);

  _canvas = gameObject().GetComponent<Canvas>();
  _rectTransform = gameObject().GetComponent<RectTransform>();
  FindContainer();
  TakeScreenValuesOnce(engine().screen());
}

// An explicit SafeAreaContainer wins. Otherwise the direct children are tried in order, and one
// with the right name but no RectTransform is passed over. If none fits, the null left here makes
// ApplySafeArea return early.
void SafeAreaHelper::FindContainer() {
  if (SafeAreaContainer) {
    _safeAreaTransform = SafeAreaContainer;
    return;
  }
  for (GameObject* child : gameObject().Children()) {
    if (child->Name() != "SafeArea") continue;
    if (auto* rect = child->GetComponent<RectTransform>()) {
      _safeAreaTransform = rect;
      return;
    }
  }
  _safeAreaTransform = nullptr;
  Debug::LogError("Couldn't find safe area container on " + gameObject().Name());
}

void SafeAreaHelper::TakeScreenValuesOnce(const Screen& screen) {
  SharedState& s = Shared();
  // Later components mustn't overwrite these values: that would hide a change the watcher hasn't
  // handled yet.
  if (s.screenChangeVarsInitialized) return;
  s.lastOrientation = screen.Orientation();
  s.lastResolution = screen.Size();
  s.lastSafeArea = screen.SafeArea();
  s.screenChangeVarsInitialized = true;
}

void SafeAreaHelper::OnStart() { ApplySafeArea(); }

void SafeAreaHelper::ApplySafeArea() {
  RectTransform* container = _safeAreaTransform.Get();
  if (!container) return;
  const PixelRect safe = engine().screen().SafeArea();
  // The canvas's pixel rectangle; without a canvas on this object, the screen.
  Canvas* canvas = _canvas.Get();
  const PixelRect pixels = canvas ? canvas->ScreenRect() : engine().screen().FullRect();
  // An empty rectangle would turn the divisions below into infinite or NaN anchors, so the old
  // anchors stay.
  if (pixels.width <= 0.0f || pixels.height <= 0.0f) return;
  // On a 1000 by 2000 pixel canvas with a safe area at (0, 100) sized 1000 by 1800, the anchors
  // become (0, 0.05) and (1, 0.95).
  container->AnchorMin = {safe.x / pixels.width, safe.y / pixels.height};
  container->AnchorMax = {(safe.x + safe.width) / pixels.width, (safe.y + safe.height) / pixels.height};
}

void SafeAreaHelper::OnTick() {
  // Only the first registered safe-area component watches the screen.
  const auto& helpers = Shared().helpers;
  if (helpers.empty() || helpers.front().Get() != this) return;
  const Screen& screen = engine().screen();
  // A reference, not a copy: OrientationChanged updates lastResolution, and the size check below
  // must see that.
  const SharedState& s = Shared();
  if (screen.Orientation() != s.lastOrientation) OrientationChanged(screen);
  if (screen.SafeArea() != s.lastSafeArea) SafeAreaChanged(screen);
  if (screen.Size() != s.lastResolution) ResolutionChanged(screen);
}

void SafeAreaHelper::OrientationChanged(const Screen& screen) {
  SharedState& s = Shared();
  s.lastOrientation = screen.Orientation();
  // The new size comes with the turn, so the resolution check of the same tick stays quiet.
  s.lastResolution = screen.Size();
  s.isLandscape = IsLandscape(screen.Orientation());
  s.onOrientationChange.Invoke();
}

void SafeAreaHelper::SafeAreaChanged(const Screen& screen) {
  SharedState& s = Shared();
  // This method is public, so it repeats the watcher's test; a call with an unchanged safe area
  // does nothing.
  if (screen.SafeArea() == s.lastSafeArea) return;
  s.lastSafeArea = screen.SafeArea();
  for (SafeAreaHelper* helper : Helpers()) helper->ApplySafeArea();
}

void SafeAreaHelper::ResolutionChanged(const Screen& screen) {
  SharedState& s = Shared();
  if (screen.Size() == s.lastResolution) return;
  s.lastResolution = screen.Size();
  // Judged by size here, not by the reported orientation; a square screen doesn't count as
  // landscape.
  s.isLandscape = screen.Height() < screen.Width();
  s.onResolutionChange.Invoke();
}

// Empty references are swept out as well: one left at the front would match no component in
// OnTick, and the watching would stop.
void SafeAreaHelper::OnDestroyed() {
  // The next safe-area component in the list becomes the watcher.
  std::erase_if(Shared().helpers, [this](const Ref<SafeAreaHelper>& h) { return h.Get() == this || !h; });
}

glm::vec2 SafeAreaHelper::GetCanvasSize() {
  const std::vector<SafeAreaHelper*> helpers = Helpers();
  if (helpers.empty()) return glm::vec2(0.0f);
  RectTransform* own = helpers.front()->_rectTransform.Get();
  if (!own) return glm::vec2(0.0f);
  own->ScreenRect();  // a root canvas writes its size into its rect when laid out
  return own->SizeDelta;
}

// Components without a container are skipped, so the answer may come from a later one than the
// watcher.
glm::vec2 SafeAreaHelper::GetSafeAreaSize() {
  for (SafeAreaHelper* helper : Helpers())
    if (RectTransform* container = helper->_safeAreaTransform.Get()) {
      // Called for its effect on the layout before SizeDelta is read, as in GetCanvasSize; the
      // result is dropped.
      container->ScreenRect();
      return container->SizeDelta;
    }
  return GetCanvasSize();
}

}  // namespace curbside
