#include "platform/PlatformComponents.h"

#include "platform/data/ComponentRegistry.h"

namespace curbside {

void RegisterPlatformComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace curbside
