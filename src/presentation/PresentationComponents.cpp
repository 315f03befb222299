/*
 * Ties the presentation component types to the strings they are registered under, in one function
 * that works only on the registry passed in. Each type's header is included because the
 * registration templates are instantiated with the type itself.
 */
#include "presentation/PresentationComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "presentation/AnalyticsManager.h"
#include "presentation/BusDisplay.h"
#include "presentation/ColorSymbol.h"
#include "presentation/ConfettiBurst.h"
#include "presentation/DockSlotDisplay.h"
#include "presentation/HapticsManager.h"
#include "presentation/MovesCountUp.h"
#include "presentation/ObjectiveGoalFlight.h"
#include "presentation/SoundManager.h"
#include "presentation/UIGoToObjective.h"
#include "presentation/StartHintGate.h"
#include "presentation/TutorialPointer.h"
#include "presentation/UIHandler.h"
#include "presentation/UIObjectiveHandler.h"
#include "presentation/WonLevelBusHider.h"

namespace curbside {

// The strings are independent of the C++ names: renaming a class leaves its registered name as it
// was, while editing a string changes the name the registry is given. A new component needs both
// its include above and its own line here.
void RegisterPresentationComponents(ComponentRegistry& registry) {
  registry.Register<SoundManager>("SoundManager");
  registry.Register<HapticsManager>("HapticsManager");
  registry.Register<UIHandler>("UIHandler");
  registry.Register<UIObjectiveHandler>("UIObjectiveHandler");
  registry.Register<UIGoToObjective>("UIGoToObjective");
  registry.Register<AnalyticsManager>("AnalyticsManager");
  registry.Register<ConfettiBurst>("ConfettiBurst");
  registry.Register<ColorSymbol>("ColorSymbol");
  registry.Register<TutorialPointer>("TutorialPointer");
  registry.Register<DockSlotDisplay>("DockSlotDisplay");
  registry.Register<BusDisplay>("BusDisplay");
  registry.Register<StartHintGate>("StartHintGate");
  registry.Register<MovesCountUp>("MovesCountUp");
  registry.Register<WonLevelBusHider>("WonLevelBusHider");
  registry.Register<ObjectiveGoalFlight>("ObjectiveGoalFlight");
}

}  // namespace curbside
