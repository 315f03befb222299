#pragma once
#include <vector>

#include "board/ItemTypesEnum.h"
#include "rules/BusChoice.h"
#include "framework/GameEvents.h"
#include "platform/scene/Component.h"
#include "transport/BusComponent.h"  // CurrentBus() resolves the handle inline

namespace curbside {

class LevelHandler;
template <class T>
class FieldTable;

// The one bus stop: where the current bus parks, and who chooses the colour of each new bus.
class BusStopComponent : public Component {
 public:
  static BusStopComponent* Instance();  // the newest live stop, or null. Not owned.

  Ref<GameObject> BusSpawn;  // where new buses appear, off screen; the stop's own object is where they park

  static void Describe(FieldTable<BusStopComponent>& t);

  // The bus passengers board now; null while a bus drives away. Not owned.
  BusComponent* CurrentBus() const { return _currentBus.Get(); }
  // Instantiates the resource table's bus template at BusSpawn, chooses its colour, makes it the
  // current bus, and fails the level when no moves are left and the dock cannot fill it.
  // Logs an error and creates nothing without a level handler, resource manager or bus template.
  void SpawnNewBus();
  // Creates the level's first bus.
  void OnLevelInitialized(GameEvents::Levelnitialized e);
  // The current bus starts driving away: passengers arriving from now on find no bus.
  void BusLeft();
  // Colours of the most recent buses, oldest first; at most two.
  std::vector<ItemTypesEnum> LastTypes() const;
  // With no moves left, fails the level unless a dock slot of `bus`'s colour holds enough
  // passengers to fill it. Every new bus is checked; the last move checks one that came before
  // that move was counted.
  void CheckOutOfMoves(const BusComponent& bus);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  // The colour, by the choice the rules model shares (rules::BusChoice).
  ItemTypesEnum ChooseColour();

  static Ref<BusStopComponent> _instance;

  Ref<LevelHandler> _lh;
  Ref<BusComponent> _currentBus;
  rules::BusMemory _lastTypes;
};

}  // namespace curbside
