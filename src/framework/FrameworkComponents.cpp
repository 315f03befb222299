#include "framework/FrameworkComponents.h"

#include "platform/data/ComponentRegistry.h"

namespace curbside {

void RegisterFrameworkComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace curbside
