/*
 * Runs the cycle of buses at the stop. The level-initialized event spawns the first bus, and each
 * spawn goes through the same steps: instantiate the template, colour it, publish it as the
 * current bus, then test whether the level can still go on. The colour comes from a snapshot of
 * the board, the passengers and the dock, which is handed to the shared rules together with the
 * memory of recent colours. The level handler is the source of the counts, the remaining moves and
 * any imposed sequence, so nothing is spawned without one.
 */
#include "transport/BusStopComponent.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "board/LevelHandler.h"
#include "board/ResourceManager.h"
#include "framework/MessageBusStatic.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "transport/BusComponent.h"
#include "transport/DockComponent.h"

namespace curbside {

Ref<BusStopComponent> BusStopComponent::_instance;

BusStopComponent* BusStopComponent::Instance() { return _instance.Get(); }

void BusStopComponent::Describe(FieldTable<BusStopComponent>& t) { t.Field("BusSpawn", &BusStopComponent::BusSpawn); }

void BusStopComponent::OnCreated() {
  // Newest wins: the stop that comes with a new level replaces the old one.
  BusStopComponent* older = _instance.Get();
  // The comparison with this keeps a stop from destroying itself should the handle already name
  // it.
  if (older && older != this) older->scene().Destroy(&older->gameObject());
  _instance = this;
  MessageBusStatic::Bus().Bind<GameEvents::Levelnitialized>(this, &BusStopComponent::OnLevelInitialized);
}

void BusStopComponent::OnStart() { _lh = engine().scenes().FindObjectOfType<LevelHandler>(); }

void BusStopComponent::OnDestroyed() {
  // Pairs with the Bind in OnCreated, so the bus keeps no handler for a destroyed stop.
  MessageBusStatic::Bus().UnBind<GameEvents::Levelnitialized>(this, &BusStopComponent::OnLevelInitialized);
}

void BusStopComponent::OnLevelInitialized(GameEvents::Levelnitialized) {
  _lh = engine().scenes().FindObjectOfType<LevelHandler>();
  SpawnNewBus();
}

// Only the handle is dropped; the bus object itself lives on and finishes its drive.
void BusStopComponent::BusLeft() { _currentBus = nullptr; }

void BusStopComponent::SpawnNewBus() {
  // ChooseColour and CheckOutOfMoves use _lh without testing it, so an empty handle has to be
  // filled or refused here.
  if (!_lh) _lh = engine().scenes().FindObjectOfType<LevelHandler>();
  if (!_lh) {
    Debug::LogError("BusStopComponent: no LevelHandler in the scene, no bus spawned", this);
    return;
  }
  ResourceManager* resources = ResourceManager::Instance.Get();
  if (!resources || !resources->BusTemplate) {
    Debug::LogError(fmt::format("BusStopComponent: no bus template \"{}\" in the resource table, no bus spawned",
                                resources ? resources->BusTemplate.name : std::string()),
                    this);
    return;
  }

  const glm::vec3 spawn = BusSpawn ? BusSpawn->transform().Position() : transform().Position();
  GameObject* object = scene().Instantiate(*resources->BusTemplate, spawn, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  BusComponent* bus = object->GetComponent<BusComponent>();
  if (!bus) {
    Debug::LogError(fmt::format("BusStopComponent: bus template \"{}\" has no BusComponent on its root",
                                resources->BusTemplate.name),
                    this);
    // The copy is already in the scene at this point, so it is removed; _currentBus keeps its
    // earlier value.
    scene().Destroy(object);
    return;
  }

  // The colour must be set before CheckOutOfMoves, which looks for a dock slot matching the bus's
  // ItemType.
  bus->SetType(ChooseColour());
  _currentBus = bus;
  CheckOutOfMoves(*bus);
}

ItemTypesEnum BusStopComponent::ChooseColour() {
  rules::BusChoiceInput in;
  in.itemTypes = _lh->ItemTypes;
  const auto& records = ResourceManager::Instance->ItemList;
  // Clamped while still signed: an ItemTypes of -1 becomes 0 and adds nothing to the pool, whereas
  // a direct cast would wrap to a huge count. The loop is also bounded by the number of records.
  const auto inPlay = static_cast<std::size_t>(std::clamp(_lh->ItemTypes, 0, rules::kMaxColours));
  for (std::size_t i = 0; i < std::min(inPlay, records.size()); ++i)
    in.pool[static_cast<std::size_t>(in.poolSize++)] = static_cast<rules::Colour>(records[i].ItemType);
  in.stacksOnBoard = _lh->CountItemTypes().ToRules();
  // The passengers of a bus just leaving are still aboard, so they count too.
  in.passengers = _lh->CountItemsDockIncluded().ToRules();
  in.waitingInDock = _lh->CountItemsOnlyDock().ToRules();
  DockComponent* dock = DockComponent::Instance();
  in.hasDock = dock && !dock->GetDockItems().empty();
  // front() needs a non-empty list, which hasDock has just established.
  if (in.hasDock) in.firstSlotCapacity = static_cast<float>(dock->GetDockItems().front().Capacity);
  // A level's imposed sequence overrides the choice, which stays remembered before it.
  if (!_lh->BusList.empty()) {
    in.imposed = static_cast<rules::Colour>(_lh->BusList.front());
    // Each bus uses up one entry, so the next bus gets the next colour and the free choice resumes
    // once the list is empty.
    _lh->BusList.erase(_lh->BusList.begin());
  }
  auto drawIndex = [](int n) { return Random::Shared().Range(0, n); };
  return static_cast<ItemTypesEnum>(rules::BusChoice::Choose(in, _lastTypes, drawIndex));
}

std::vector<ItemTypesEnum> BusStopComponent::LastTypes() const {
  std::vector<ItemTypesEnum> colours;
  for (std::uint8_t i = 0; i < _lastTypes.count; ++i) colours.push_back(static_cast<ItemTypesEnum>(_lastTypes.last[i]));
  return colours;
}

void BusStopComponent::CheckOutOfMoves(const BusComponent& bus) {
  if (_lh->Moves > 0) return;
  // Without moves the only passengers left to fill this bus are those waiting in the dock.
  const DockComponent::DockItem* slot = nullptr;
  if (DockComponent* dock = DockComponent::Instance()) {
    for (const auto& candidate : dock->GetDockItems())
      if (candidate.ItemType == bus.ItemType()) {
        slot = &candidate;
        break;
      }
  }
  // With a MinimumCapacity of 8, a slot holding 7 fails the level and one holding 8 does not;
  // having no slot of the colour fails it as well.
  if (!slot || static_cast<std::int32_t>(slot->Characters.size()) < bus.MinimumCapacity) _lh->Fail();
}

}  // namespace curbside
