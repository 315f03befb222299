#include "device/DeviceComponents.h"

#include "platform/data/ComponentRegistry.h"

namespace curbside {

void RegisterDeviceComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace curbside
