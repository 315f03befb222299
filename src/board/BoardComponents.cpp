/*
 * Ties the board's component classes to the names that data uses for them; a class may be renamed,
 * but changing its string would cut off data that still uses the old one.
 */
#include "board/BoardComponents.h"

#include "board/GridBlockComponent.h"
#include "board/GridExitComponent.h"
#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "board/ResourceManager.h"
#include "platform/data/ComponentRegistry.h"

namespace curbside {

void RegisterBoardComponents(ComponentRegistry& registry) {
  registry.Register<ResourceManager>("ResourceManager");
  registry.Register<ItemContainer>("ItemContainer");
  registry.Register<GridExitComponent>("GridExitComponent");
  registry.Register<GridBlockComponent>("GridBlockComponent");
  registry.Register<LevelHandler>("LevelHandler");
}

}  // namespace curbside
