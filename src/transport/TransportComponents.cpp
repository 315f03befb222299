#include "transport/TransportComponents.h"

#include "platform/data/ComponentRegistry.h"

namespace curbside {

void RegisterTransportComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace curbside
