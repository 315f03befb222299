#pragma once

namespace curbside {

class ComponentRegistry;

// Registers the engine's own component types (renderers, colliders, agents, camera...).
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace curbside
