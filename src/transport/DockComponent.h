#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "board/ItemTypesEnum.h"
#include "rules/DockChoice.h"
#include "platform/scene/Component.h"

namespace curbside {

class DockItemComponent;
class ItemComponent;
template <class T>
class FieldTable;

// The waiting area: slots that each hold the passengers of one colour until its bus comes.
// The newest dock wins: creating one destroys the scene object of the live older one.
class DockComponent : public Component {
 public:
  // One slot. Records live as long as the dock; callers may keep DockItem* within a level.
  struct DockItem {
    Ref<DockItemComponent> DockItemComp;
    std::vector<Ref<ItemComponent>> Characters;  // index = standing point index
    Ref<GameObject> DockTransform;               // the slot's object, for diagnostics
    ItemTypesEnum ItemType = ItemTypesEnum::None;
    bool Free = true;
    Ref<GameObject> Slot;
    std::int32_t Capacity = 0;  // point count when the dock was built
  };

  static DockComponent* Instance();  // the newest live dock, or null

  bool FillDocksFully = true;
  std::vector<Ref<GameObject>> DockSlots;  // each with a DockItemComponent; others are skipped

  static void Describe(FieldTable<DockComponent>& t);

  // One record per usable entry of DockSlots, in order; built before the dock's first tick and
  // never resized afterwards, so the addresses stay valid for the dock's life.
  std::vector<DockItem>& GetDockItems() { return _dockItems; }
  // True when at least as many slots are held as there are slots (so also with no slot).
  bool IsFull() const;
  // The slot a group of `type` goes to: a slot preset to the colour, else one already holding
  // it (full or not), else GetFirstFreeDock. Null when none. Owned by the dock.
  DockItem* GetDockForItemType(ItemTypesEnum type);
  // With FillDocksFully, the least-filled slot of `type` that has room; else the first free
  // slot. Null when none. Owned by the dock.
  DockItem* GetFirstFreeDock(ItemTypesEnum type);
  // Sends the slot's passengers to the bus stop and frees the slot; nothing when it is empty.
  void MoveCharactersToBusStop(DockItem& dock);
  // One info line per slot: "Waiting at dock: <slot>: <count>, type: <colour>".
  void DebugDocks() const;

 protected:
  void OnCreated() override;
  void OnStart() override;

 private:
  // The slots as the shared choice sees them; the model's dock has at most kMaxDockSlots.
  std::array<rules::DockSlotView, rules::kMaxDockSlots> SlotViews() const;
  int SlotCount() const { return static_cast<int>(std::min<std::size_t>(_dockItems.size(), rules::kMaxDockSlots)); }

  std::vector<DockItem> _dockItems;
};

}  // namespace curbside
