#include "transport/DockComponent.h"

#include <algorithm>
#include <fmt/format.h>

#include "flow/ItemComponent.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "transport/BusStopComponent.h"
#include "transport/DockItemComponent.h"
#include "rules/DockChoice.h"

namespace curbside {

namespace {
Ref<DockComponent> gInstance;
}  // namespace

DockComponent* DockComponent::Instance() { return gInstance.Get(); }

void DockComponent::Describe(FieldTable<DockComponent>& t) {
  t.Field("FillDocksFully", &DockComponent::FillDocksFully).Field("DockSlots", &DockComponent::DockSlots);
}

void DockComponent::OnCreated() {
  // Newest wins: a dock that arrives with a new scene or level replaces the old one.
  DockComponent* older = gInstance.Get();
  if (older && older != this) older->scene().Destroy(&older->gameObject());
  gInstance = this;
}

void DockComponent::OnStart() {
  // The slots' layouts made their points when they were created, so the capacities are known.
  // Reserved once: the records must never move, callers hold DockItem*.
  _dockItems.reserve(DockSlots.size());
  for (std::size_t i = 0; i < DockSlots.size(); ++i) {
    GameObject* slot = DockSlots[i].Get();
    DockItemComponent* layout = slot ? slot->GetComponent<DockItemComponent>() : nullptr;
    if (!layout) {
      const std::string what = slot ? fmt::format("slot object '{}' has no DockItemComponent", slot->Path())
                                    : std::string("names no object");
      Debug::LogError(fmt::format("DockComponent.DockSlots[{}] {}: the dock skips it", i, what), this);
      continue;
    }
    DockItem record;
    record.DockItemComp = layout;
    record.DockTransform = slot;
    record.Slot = slot;
    record.Capacity = layout->GetCapacity();
    _dockItems.push_back(std::move(record));
  }
}

bool DockComponent::IsFull() const {
  const auto held = std::count_if(_dockItems.begin(), _dockItems.end(), [](const DockItem& d) { return !d.Free; });
  return static_cast<std::size_t>(held) >= _dockItems.size();
}

std::array<rules::DockSlotView, rules::kMaxDockSlots> DockComponent::SlotViews() const {
  std::array<rules::DockSlotView, rules::kMaxDockSlots> views{};
  for (std::size_t i = 0; i < std::min<std::size_t>(_dockItems.size(), views.size()); ++i) {
    const DockItem& dock = _dockItems[i];
    const DockItemComponent* layout = dock.DockItemComp.Get();
    views[i] = rules::DockSlotView{layout ? static_cast<rules::Colour>(layout->ItemType) : rules::Colour{255},
                                   static_cast<rules::Colour>(dock.ItemType),
                                   static_cast<std::int32_t>(dock.Characters.size()), dock.Capacity, dock.Free};
  }
  return views;
}

DockComponent::DockItem* DockComponent::GetDockForItemType(ItemTypesEnum type) {
  // The same choice as the rules model's; a slot already holding the colour is the answer even
  // when full: the move into the dock turns the surplus away rather than splitting the colour.
  const int slot = rules::DockChoice::SlotFor(SlotViews(), SlotCount(), static_cast<rules::Colour>(type), FillDocksFully);
  return slot < 0 ? nullptr : &_dockItems[static_cast<std::size_t>(slot)];
}

DockComponent::DockItem* DockComponent::GetFirstFreeDock(ItemTypesEnum type) {
  if (FillDocksFully) {
    DockItem* leastFilled = nullptr;
    for (DockItem& dock : _dockItems)
      if (dock.ItemType == type && (!leastFilled || dock.Characters.size() < leastFilled->Characters.size()))
        leastFilled = &dock;
    if (leastFilled && static_cast<std::int64_t>(leastFilled->Characters.size()) < leastFilled->Capacity)
      return leastFilled;
  }
  for (DockItem& dock : _dockItems)
    if (dock.Free) return &dock;
  return nullptr;
}

void DockComponent::MoveCharactersToBusStop(DockItem& dock) {
  if (dock.Characters.empty()) return;
  BusStopComponent* stop = BusStopComponent::Instance();
  if (!stop) {
    Debug::LogError("No bus stop in the scene: the dock's passengers stay where they are", this);
    return;
  }
  const glm::vec3 stopAt = stop->transform().Position();
  // Those still walking into the slot turn round for the bus too: nobody is left behind in a
  // slot that reads free.
  for (const Ref<ItemComponent>& character : dock.Characters) {
    ItemComponent* passenger = character.Get();
    if (!passenger) continue;
    passenger->HeadForBus(stopAt);
    passenger->ForceNormalMaterial();
  }
  dock.Characters.clear();
  dock.Free = true;
  dock.ItemType = ItemTypesEnum::None;
}

void DockComponent::DebugDocks() const {
  for (const DockItem& dock : _dockItems) {
    const GameObject* slot = dock.DockTransform.Get();
    const std::string name = slot ? slot->Name() : std::string("(destroyed slot)");
    Debug::Log(fmt::format("Waiting at dock: {}: {}, type: {}", name, dock.Characters.size(), EnumName(dock.ItemType)),
               slot);
  }
}

}  // namespace curbside
