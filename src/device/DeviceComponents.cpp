/*
 * Ties component classes to the names that scene data uses for them. The one function walks a flat
 * list of Register calls on the registry it is handed and keeps nothing itself, so the registry
 * holds the whole result.
 */
#include "device/DeviceComponents.h"

#include "device/AdditiveSceneLoader.h"
#include "device/AndroidQualitySettings.h"
#include "device/CameraFOV.h"
#include "device/CanvasOrientationMatch.h"
#include "device/CustomSpriteOrder.h"
#include "device/DestroyAfterTime.h"
#include "device/FrameRateHandler.h"
#include "device/HideRendererOnPlay.h"
#include "device/LandscapeRect.h"
#include "device/LookAtCamera.h"
#include "device/NarrowScreenUIPos.h"
#include "device/SafeAreaHelper.h"
#include "device/SceneFraming.h"
#include "device/SceneSelectionComponent.h"
#include "device/StartupHandler.h"
#include "device/UAHandler.h"
#include "device/WorldSpaceOverlayUI.h"
#include "platform/data/ComponentRegistry.h"

namespace curbside {

// The template argument picks the C++ class and the string is the key stored for it. The two are
// independent: renaming a class leaves its key alone, while changing a string cuts off data that
// still uses the old key. A new component needs a line here and its header included above.
void RegisterDeviceComponents(ComponentRegistry& registry) {
  registry.Register<SafeAreaHelper>("SafeAreaHelper");
  registry.Register<NarrowScreenUIPos>("NarrowScreenUIPos");
  registry.Register<CanvasOrientationMatch>("CanvasOrientationMatch");
  registry.Register<FrameRateHandler>("FrameRateHandler");
  registry.Register<AndroidQualitySettings>("AndroidQualitySettings");
  registry.Register<StartupHandler>("StartupHandler");
  registry.Register<CameraFOV>("CameraFOV");
  registry.Register<AdditiveSceneLoader>("AdditiveSceneLoader");
  registry.Register<CustomSpriteOrder>("CustomSpriteOrder");
  registry.Register<HideRendererOnPlay>("HideRendererOnPlay");
  registry.Register<LookAtCamera>("LookAtCamera");
  registry.Register<SceneSelectionComponent>("SceneSelectionComponent");
  registry.Register<WorldSpaceOverlayUI>("WorldSpaceOverlayUI");
  registry.Register<UAHandler>("UAHandler");
  registry.Register<DestroyAfterTime>("DestroyAfterTime");
  registry.Register<SceneFraming>("SceneFraming");
  registry.Register<LandscapeRect>("LandscapeRect");
}

}  // namespace curbside
