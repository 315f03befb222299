/*
 * Ties each transport component class to the string that names it in data, all in one registration
 * call.
 */
#include "transport/TransportComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "transport/BusComponent.h"
#include "transport/BusSeatComponent.h"
#include "transport/BusStopComponent.h"
#include "transport/DockComponent.h"
#include "transport/DockItemComponent.h"
#include "transport/DockPointComponent.h"

namespace curbside {

void RegisterTransportComponents(ComponentRegistry& registry) {
  // The name is a literal independent of the class, so renaming the class in code leaves the data
  // name unchanged.
  registry.Register<BusComponent>("BusComponent");
  registry.Register<BusSeatComponent>("BusSeatComponent");
  registry.Register<BusStopComponent>("BusStopComponent");
  registry.Register<DockComponent>("DockComponent");
  registry.Register<DockItemComponent>("DockItemComponent");
  registry.Register<DockPointComponent>("DockPointComponent");
}

}  // namespace curbside
