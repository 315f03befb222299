/*
 * Pairs four component types with names in the caller's registry; the names are string literals,
 * so renaming a class does not change the name it is registered under.
 */
#include "flow/FlowComponents.h"

#include "flow/Controls.h"
#include "flow/CustomerExitComponent.h"
#include "flow/ItemComponent.h"
#include "flow/TutorialHandler.h"
#include "platform/data/ComponentRegistry.h"

namespace curbside {

void RegisterFlowComponents(ComponentRegistry& registry) {
  registry.Register<ItemComponent>("ItemComponent");
  registry.Register<CustomerExitComponent>("CustomerExitComponent");
  registry.Register<TutorialHandler>("TutorialHandler");
  registry.Register<Controls>("Controls");
}

}  // namespace curbside
