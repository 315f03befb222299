#include "presentation/PresentationComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "presentation/HapticsManager.h"
#include "presentation/SoundManager.h"

namespace curbside {

void RegisterPresentationComponents(ComponentRegistry& registry) {
  registry.Register<SoundManager>("SoundManager");
  registry.Register<HapticsManager>("HapticsManager");
}

}  // namespace curbside
