#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "device/ScreenNotification.h"
#include "platform/scene/Component.h"
#include "platform/screen/PixelRect.h"
#include "platform/screen/ScreenOrientation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

template <class T>
class FieldTable;
class Screen;

// Sits on an interface canvas and stretches one child rectangle, the safe-area container, over
// exactly the screen's safe area, so nothing the player must see or tap lies under a notch or a
// home indicator. The container is SafeAreaContainer, else the direct child named "SafeArea".
//
// Every safe-area component shares one set of static state for the whole run. The first one
// registered (in order of creation) is the watcher: each tick it compares the screen's
// orientation, safe area and size with the last known values and, on a change, re-anchors every
// safe-area component and raises onOrientationChange or onResolutionChange. When it is destroyed
// the next one in the list takes over. The last known values are taken once per run, by the
// first safe-area component ever created.
class SafeAreaHelper : public Component {
 public:
  Ref<RectTransform> SafeAreaContainer;  // optional; the "SafeArea" child when unset

  static void Describe(FieldTable<SafeAreaHelper>& t);

  // Sets the container's anchors from the screen's current safe area (fractions of the canvas's
  // pixel rectangle); its offsets are left alone. Does nothing without a container.
  void ApplySafeArea();
  // The rectangle this component drives; null when it found none.
  RectTransform* SafeAreaTransform() const { return _safeAreaTransform.Get(); }

  // Shared notifications; nothing in the game listens, they are offered to interface code.
  static ScreenNotification& onOrientationChange();
  static ScreenNotification& onResolutionChange();
  // The last known landscape flag (initially false).
  static bool isLandscape();
  static void setIsLandscape(bool landscape);

  // The change operations the watcher runs; each reads the screen as it is now.
  static void OrientationChanged(const Screen& screen);
  static void SafeAreaChanged(const Screen& screen);
  static void ResolutionChanged(const Screen& screen);

  // Canvas units: the size relative to its anchors of the first registered safe-area component's
  // own rectangle. (0, 0) when no safe-area component is registered.
  static glm::vec2 GetCanvasSize();
  // Canvas units: the size relative to its anchors of the first registered container that
  // exists, else GetCanvasSize().
  static glm::vec2 GetSafeAreaSize();

  // Registered safe-area components in order of creation (the first one is the watcher).
  static std::vector<SafeAreaHelper*> Helpers();
  // Forgets the whole static state, listeners included, as at the start of a run (tests).
  static void ResetSharedState();

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  struct SharedState;
  static SharedState& Shared();
  void FindContainer();
  static void TakeScreenValuesOnce(const Screen& screen);

  Ref<Canvas> _canvas;
  Ref<RectTransform> _rectTransform;
  Ref<RectTransform> _safeAreaTransform;
};

}  // namespace curbside
