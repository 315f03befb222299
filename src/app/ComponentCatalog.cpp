/*
 * Fills a component registry by calling the registration function of each area in turn, from
 * platform to device. GameSession::Boot runs it on a new engine before it loads the game data and
 * the main scene.
 */
#include "app/ComponentCatalog.h"

#include "board/BoardComponents.h"
#include "device/DeviceComponents.h"
#include "flow/FlowComponents.h"
#include "framework/FrameworkComponents.h"
#include "platform/PlatformComponents.h"
#include "presentation/PresentationComponents.h"
#include "transport/TransportComponents.h"

namespace curbside {

void RegisterAllComponents(ComponentRegistry& registry) {
  RegisterPlatformComponents(registry);
  RegisterFrameworkComponents(registry);
  RegisterBoardComponents(registry);
  RegisterTransportComponents(registry);
  RegisterFlowComponents(registry);
  RegisterPresentationComponents(registry);
  RegisterDeviceComponents(registry);
}

}  // namespace curbside
