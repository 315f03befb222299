#include "presentation/PresentationComponents.h"

#include "platform/data/ComponentRegistry.h"

namespace curbside {

void RegisterPresentationComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace curbside
