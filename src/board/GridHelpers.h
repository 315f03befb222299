#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "board/GridPosition.h"
#include "board/ItemTypesEnum.h"
#include "platform/scene/Object.h"

namespace curbside {

class GridBlockComponent;
class GridExitComponent;
class ItemContainer;

// The board of one level as a flat list of cell records, and its graph queries: the four axis
// neighbours of a cell and the connected group of one colour. Owned by the level handler, built
// once at set-up; afterwards only the colour and free flag of records change.
//
// Several records may share a position; "the record at a position" is always the earliest one
// in Grid(), and the later ones are never found.
class GridHelpers {
 public:
  // One cell object of the board. Has identity: compared by address, never by value; owned by
  // the grid, and its address is stable for the grid's lifetime.
  struct GridItem {
    GridPosition Pos{0, 0};
    Ref<::curbside::ItemContainer> ItemContainer;  // the stack; null for exits and blocked cells
    ItemTypesEnum ItemType = ItemTypesEnum::None;  // None: exit, blocked or emptied stack
    bool Free = false;                             // exits and stacks emptied towards the bus or a stack
    bool ExitPoint = false;                        // exits only
  };

  GridHelpers() = default;
  GridHelpers(const GridHelpers&) = delete;
  GridHelpers& operator=(const GridHelpers&) = delete;

  // Every record, in the order added. The records are owned by the grid.
  const std::vector<GridItem*>& Grid() const { return _grid; }

  // Appends one record per stack (colour of its first passenger, or None), then per exit, then
  // per blocker, each pass in list order. Does not clear the grid or check for duplicates.
  void BuildGrid(const std::vector<ItemContainer*>& stacks, const std::vector<GridExitComponent*>& exits,
                 const std::vector<GridBlockComponent*>& blockers);

  // Sets Free and ItemType of the record at pos; logs "Item not found in grid: (x, y)" when none.
  void ChangeStatus(GridPosition pos, bool free, ItemTypesEnum type);
  // The record at pos, or null.
  GridItem* GetGridItem(GridPosition pos) const;

  // The records of `list` at r.Pos + (0, +1), (0, -1), (+1, 0), (-1, 0), in that order, the first
  // one at each position; 0 to 4 records of any kind.
  static std::vector<GridItem*> GetAllNeighbors(const GridItem& r, const std::vector<GridItem*>& list);
  // The neighbours within Grid() of the record at pos; empty when there is none (nothing logged).
  std::vector<GridItem*> GetAllNeighbors(GridPosition pos) const;

  // The group of records connected to s through axis neighbours of s's colour, s first, in
  // depth-first pre-order with neighbours tried in the order above. Only colours count: a None
  // record joins every None record around it (exits, blocked cells, emptied stacks).
  std::vector<GridItem*> GetConnectedItemsOfSameType(GridItem& s) const;
  // The same from the record at pos; none (not an empty list) after logging
  // "Start item not found in grid: (x, y)" when there is no record there.
  std::optional<std::vector<GridItem*>> GetConnectedItemsOfSameType(GridPosition pos) const;

 private:
  static std::uint64_t Key(GridPosition pos);
  GridItem* Append(GridItem record);
  // GetAllNeighbors over Grid() through the position index.
  std::vector<GridItem*> NeighborsInGrid(const GridItem& r) const;

  std::vector<std::unique_ptr<GridItem>> _records;
  std::vector<GridItem*> _grid;
  std::unordered_map<std::uint64_t, GridItem*> _firstAt;  // earliest record at each position
};

}  // namespace curbside
