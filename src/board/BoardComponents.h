#pragma once

namespace curbside {

class ComponentRegistry;

// Registers every component type of src/board/ under its data name.
void RegisterBoardComponents(ComponentRegistry& registry);

}  // namespace curbside
