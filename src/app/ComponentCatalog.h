#pragma once

namespace curbside {

class ComponentRegistry;

// Every component type the game's data may name: the engine's own and each game folder's.
void RegisterAllComponents(ComponentRegistry& registry);

}  // namespace curbside
