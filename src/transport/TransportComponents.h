#pragma once

namespace curbside {

class ComponentRegistry;

// Registers every component type of src/transport/ under its data name.
void RegisterTransportComponents(ComponentRegistry& registry);

}  // namespace curbside
