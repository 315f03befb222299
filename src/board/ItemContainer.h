#pragma once
#include <vector>

#include "board/GridPosition.h"
#include "board/ItemTypesEnum.h"
#include "platform/scene/Component.h"

namespace curbside {

class ItemComponent;
template <class Owner>
class FieldTable;

// A stack of passengers in one cell of the board. It owns the list of its passengers, and its
// colour is that of its first passenger. For now the data and the queries the grid needs; the
// colouring, the highlight and the three moves of a stack come with the dispatch.
class ItemContainer : public Component {
 public:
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
};

}  // namespace curbside
