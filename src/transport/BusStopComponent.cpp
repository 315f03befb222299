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

namespace {

constexpr std::size_t kRememberedBuses = 2;
// From this many colours on, the colour with the fewest stacks is left out of the random draw.
constexpr std::int32_t kLeastUsedRuleFrom = 4;

// Entries of a colour count ordered by count; stable, so ties keep map order (lower colour first).
std::vector<ColorCountMap::Entry> Ordered(const ColorCountMap& counts, bool descending) {
  std::vector<ColorCountMap::Entry> entries = counts.Entries();
  std::stable_sort(entries.begin(), entries.end(), [descending](const auto& a, const auto& b) {
    return descending ? a.second > b.second : a.second < b.second;
  });
  return entries;
}

ItemTypesEnum Draw(const std::vector<ItemTypesEnum>& pool) {
  if (pool.empty()) return ItemTypesEnum::Color1_Pink;
  const std::int32_t index = Random::Shared().Range(0, static_cast<std::int32_t>(pool.size()));
  return pool[static_cast<std::size_t>(index)];
}

}  // namespace

Ref<BusStopComponent> BusStopComponent::_instance;

BusStopComponent* BusStopComponent::Instance() { return _instance.Get(); }

void BusStopComponent::Describe(FieldTable<BusStopComponent>& t) { t.Field("BusSpawn", &BusStopComponent::BusSpawn); }

void BusStopComponent::OnCreated() {
  // Newest wins: the stop that comes with a new level replaces the old one.
  BusStopComponent* older = _instance.Get();
  if (older && older != this) older->scene().Destroy(&older->gameObject());
  _instance = this;
  MessageBusStatic::Bus().Bind<GameEvents::Levelnitialized>(this, &BusStopComponent::OnLevelInitialized);
}

void BusStopComponent::OnStart() { _lh = engine().scenes().FindObjectOfType<LevelHandler>(); }

void BusStopComponent::OnDestroyed() {
  MessageBusStatic::Bus().UnBind<GameEvents::Levelnitialized>(this, &BusStopComponent::OnLevelInitialized);
}

void BusStopComponent::OnLevelInitialized(GameEvents::Levelnitialized) {
  _lh = engine().scenes().FindObjectOfType<LevelHandler>();
  SpawnNewBus();
}

void BusStopComponent::BusLeft() { _currentBus = nullptr; }

void BusStopComponent::SpawnNewBus() {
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
    scene().Destroy(object);
    return;
  }

  bus->SetType(ChooseColour());
  _currentBus = bus;
  CheckOutOfMoves(*bus);
}

ItemTypesEnum BusStopComponent::ChooseColour() {
  ItemTypesEnum colour = _lastTypes.size() < kRememberedBuses ? MostPresentColour() : LaterBusColour(ColourPool());
  Remember(colour);

  // A level's imposed sequence overrides the choice, which stays remembered before it.
  if (!_lh->BusList.empty()) {
    colour = _lh->BusList.front();
    _lh->BusList.erase(_lh->BusList.begin());
    Remember(colour);
  }
  return colour;
}

std::vector<ItemTypesEnum> BusStopComponent::ColourPool() const {
  const auto& records = ResourceManager::Instance->ItemList;
  const auto inPlay = static_cast<std::size_t>(std::max(_lh->ItemTypes, 0));
  std::vector<ItemTypesEnum> pool;
  for (std::size_t i = 0; i < std::min(inPlay, records.size()); ++i) pool.push_back(records[i].ItemType);

  if (_lh->ItemTypes >= kLeastUsedRuleFrom) {
    // The colour with the fewest stacks would be hard to fill: leave it out.
    const auto byStacks = Ordered(_lh->CountItemTypes(), false);
    const ItemTypesEnum leastUsed = byStacks.empty() ? ItemTypesEnum::None : byStacks.front().first;
    std::erase_if(pool, [leastUsed](ItemTypesEnum c) { return c == leastUsed || c == ItemTypesEnum::None; });
  }
  return pool;
}

ItemTypesEnum BusStopComponent::MostPresentColour() const {
  const auto byPassengers = Ordered(_lh->CountItemsDockIncluded(), true);
  if (byPassengers.empty()) return ItemTypesEnum::Color1_Pink;
  // The second bus avoids the first one's colour; with one colour in play there is no other.
  if (IsRemembered(byPassengers[0].first) && byPassengers.size() > 1) return byPassengers[1].first;
  return byPassengers[0].first;
}

ItemTypesEnum BusStopComponent::LaterBusColour(const std::vector<ItemTypesEnum>& pool) const {
  ItemTypesEnum colour = Draw(pool);

  // A dock slot's worth of waiting passengers is served at once, even in a colour just used.
  DockComponent* dock = DockComponent::Instance();
  if (dock && !dock->GetDockItems().empty()) {
    const auto maxDock = static_cast<float>(dock->GetDockItems().front().Capacity);
    for (const auto& [waiting, count] : _lh->CountItemsOnlyDock())
      if (count >= maxDock) return waiting;
  }

  // With two colours or fewer every pool colour can be remembered; then the first draw stands.
  const bool canAvoid = std::any_of(pool.begin(), pool.end(), [this](ItemTypesEnum c) { return !IsRemembered(c); });
  while (canAvoid && IsRemembered(colour)) colour = Draw(pool);
  return colour;
}

bool BusStopComponent::IsRemembered(ItemTypesEnum colour) const {
  return std::find(_lastTypes.begin(), _lastTypes.end(), colour) != _lastTypes.end();
}

void BusStopComponent::Remember(ItemTypesEnum colour) {
  if (_lastTypes.size() < kRememberedBuses) {
    _lastTypes.push_back(colour);
    return;
  }
  _lastTypes[0] = _lastTypes[1];
  _lastTypes[1] = colour;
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
  if (!slot || static_cast<std::int32_t>(slot->Characters.size()) < bus.MinimumCapacity) _lh->Fail();
}

}  // namespace curbside
