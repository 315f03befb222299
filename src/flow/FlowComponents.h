#pragma once

namespace curbside {

class ComponentRegistry;

// Registers every component type of src/flow/ under its data name.
void RegisterFlowComponents(ComponentRegistry& registry);

}  // namespace curbside
