#include "board/BoardComponents.h"

#include "platform/data/ComponentRegistry.h"

namespace curbside {

void RegisterBoardComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace curbside
