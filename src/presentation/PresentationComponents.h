#pragma once

namespace curbside {

class ComponentRegistry;

// Registers every component type of src/presentation/ under its data name.
void RegisterPresentationComponents(ComponentRegistry& registry);

}  // namespace curbside
