#pragma once
#include <cstdint>
#include <vector>

#include "board/GridPosition.h"
#include "board/ItemTypesEnum.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Component.h"
#include "transport/DockComponent.h"

namespace curbside {

class ItemComponent;
class LevelHandler;
template <class Owner>
class FieldTable;

// A stack of passengers in one cell of the board. It owns the list of its passengers (its colour
// is that of the first), switches their look and its pickability, and carries out the three moves
// of the dispatch: to the bus stop, into a dock slot, onto the next cell of its column.
class ItemContainer : public Component {
 public:
  // Half the z spacing of passengers slid onto the next cell; they alternate -z, +z, -z ...
  static constexpr float kSlideZOffset = 0.25f;
  static constexpr float kSlideSeconds = 0.5f;
  // How the slide is drawn: each passenger starts a little after the one in front of it and
  // overshoots its place a little before it settles, all ending with the slide itself.
  static constexpr float kCloseUpPassengerLag = 0.015f;
  static constexpr float kCloseUpMaxLag = 0.22f;
  // Passengers a full dock slot turns away walk off and are pooled this long after.
  static constexpr float kTurnedAwayPoolDelay = 3.5f;
  // The look of a tap: the base of a pickable stack, the red flash of a refused tap, and the
  // squash of a taken one passing from passenger to passenger.
  static constexpr glm::vec4 kPickableBase{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 kRefusedBase{0.93f, 0.16f, 0.14f, 1.0f};
  static constexpr float kRefusedFlashSeconds = 0.35f;
  static constexpr float kTakenStagger = 0.06f;

  bool ExitGroup = false;  // a stack of the front row
  float StackYOffset = 0.25f;
  bool PrePlaced = false;  // its colour is PrePlacedItemType instead of a drawn one
  ItemTypesEnum PrePlacedItemType = ItemTypesEnum::Color1_Pink;
  bool OffScreen = false;  // a hidden supply entry: its colour is queued for its column
  std::vector<Ref<ItemComponent>> Items;  // the passengers, front of the stack first
  bool CanPick = true;                    // whether a tap may pick this stack

  static void Describe(FieldTable<ItemContainer>& t);

  bool Empty() const { return Items.empty(); }
  // The colour of the first passenger; None when the stack is empty (or that passenger is gone).
  ItemTypesEnum GetItemType() const;
  // The cell of the object's current world position (see WorldToGrid).
  GridPosition GetGridPos() const;

  // Colours every passenger (PrePlacedItemType instead when PrePlaced) and sets its look.
  // Nothing happens on an empty stack.
  void InitOnLevelLoad(ItemTypesEnum color);
  // Highlighted look; a stack with a collider becomes pickable (front-row stacks keep CanPick).
  void SetItemActive();
  // Normal look; a stack with a collider stops being pickable (front-row stacks keep CanPick).
  void ClearActiveItems();
  // Everything a refused tap shows and plays: the figures shake, the base flashes red, a short
  // sound. Presentation only; the one place a refused tap is shown.
  void ShakeRefused();
  // The passengers squash and spring back one after another: the stack's tap was taken.
  void ShowTaken();
  // The active or normal look of every passenger, leaving CanPick as it is (the tutorial shows
  // only the colours its step allows as pickable).
  void ShowPickableLook(bool pickable);
  // The base glows while any passenger of the stack wears the active look.
  void RefreshBaseLook();
  // Sends every passenger to the bus stop as bus-bound; the stack empties and its grid cell
  // becomes free with None. Needs a bus stop in the scene (else an error line and no effect).
  void MoveCharactersToBusStop();
  // Sends the passengers, lowest world z first, onto the slot's next standing points; those
  // beyond its Capacity walk to their nearest exit and are pooled 3.5 s later. The slot takes
  // the stack's colour; the stack empties; its grid record is left as it was. `dock` is borrowed.
  void MoveCharactersToDock(DockComponent::DockItem& dock);
  // Hands the passengers that are not walking to `next` and slides them onto it in z (0.5 s,
  // starting after `delay` seconds); this stack empties (walkers are dropped), both grid records
  // are updated at once. `next` must be another stack. `lag` (seconds) holds back the drawing of
  // the slide behind the stacks in front of it; it changes nothing else.
  void MoveCharactersToNextItem(ItemContainer& next, float delay, float lag = 0.0f);
  // Logs "Type: <colour>, count: <n>, grid: <colour of the grid record here>".
  void DebugStack() const;
  BoxCollider* Collider() const { return _collider.Get(); }

 protected:
  void OnCreated() override;

 private:
  // The live passengers of Items in list order (destroyed ones are skipped).
  std::vector<ItemComponent*> LiveItems() const;
  // _lh (the handler above the stack), or else the scene's level handler; null without one.
  LevelHandler* Level() const;
  // ChangeStatus on the level's grid; an error line when there is no level handler.
  void SetGridStatus(GridPosition pos, bool free, ItemTypesEnum type);
  void SetPickable(bool pickable);
  // Shows `color` on the base for `seconds` of scaled time, then its look again.
  void FlashBase(glm::vec4 color, float seconds);
  // The drawn slide of one passenger to `to`, as MoveCharactersToNextItem describes it.
  void DrawCloseUp(ItemComponent& passenger, glm::vec3 to, float delay, float lag) const;
  // No room in the dock slot: walks to the nearest exit and goes back to the pool 3.5 s later.
  static void TurnAway(ItemComponent& passenger);

  Ref<BoxCollider> _collider;
  Ref<LevelHandler> _lh;
  Ref<MeshRenderer> _base;  // the tile the stack stands on; null when it has none
  Material _baseMaterial;   // the tile's own look, for the normal state
  bool _flashing = false;
  std::uint32_t _flash = 0;  // counts flashes; only the newest one ends its own
};

}  // namespace curbside
