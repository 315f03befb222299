/*
 * Enters the game manager and the level loader in the caller's registry, each under a fixed
 * string.
 */
#include "framework/FrameworkComponents.h"

#include "framework/GameManager.h"
#include "framework/LevelLoader.h"
#include "platform/data/ComponentRegistry.h"

namespace curbside {

void RegisterFrameworkComponents(ComponentRegistry& registry) {
  registry.Register<GameManager>("GameManager");
  registry.Register<LevelLoader>("LevelLoader");
}

}  // namespace curbside
