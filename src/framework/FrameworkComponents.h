#pragma once

namespace curbside {

class ComponentRegistry;

// Registers every component type of src/framework/ under its data name.
void RegisterFrameworkComponents(ComponentRegistry& registry);

}  // namespace curbside
