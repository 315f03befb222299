#pragma once

namespace curbside {

class ComponentRegistry;

// Registers every component type of src/device/ under its data name.
void RegisterDeviceComponents(ComponentRegistry& registry);

}  // namespace curbside
