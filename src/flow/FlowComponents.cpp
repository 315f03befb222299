#include "flow/FlowComponents.h"

#include "platform/data/ComponentRegistry.h"

namespace curbside {

void RegisterFlowComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace curbside
