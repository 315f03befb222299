#include "transport/TransportComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "transport/BusComponent.h"
#include "transport/BusSeatComponent.h"
#include "transport/BusStopComponent.h"

namespace curbside {

void RegisterTransportComponents(ComponentRegistry& registry) {
  registry.Register<BusComponent>("BusComponent");
  registry.Register<BusSeatComponent>("BusSeatComponent");
  registry.Register<BusStopComponent>("BusStopComponent");
}

}  // namespace curbside
