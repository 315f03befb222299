/*
 * Keeps the board's cell records in order of addition beside a hash index by position, and answers
 * neighbour and same-colour group queries from them. BuildGrid has to run before those queries
 * find anything; it feeds Append, which fills the owning list, the plain pointer list and the
 * index together. Position lookups, status changes and the group search go through GetGridItem, so
 * they agree on which record stands for a cell.
 */
#include "board/GridHelpers.h"

#include "rules/GroupSearch.h"

#include <array>
#include <unordered_set>

#include "board/GridBlockComponent.h"
#include "board/GridExitComponent.h"
#include "board/ItemContainer.h"
#include "platform/core/Log.h"

namespace curbside {

namespace {

// The fixed neighbour order of every query: up, down, right, left.
constexpr std::array<GridPosition, 4> kDirections = {GridPosition{0, 1}, GridPosition{0, -1}, GridPosition{1, 0},
                                                     GridPosition{-1, 0}};

}  // namespace

// The casts through uint32 stop a negative y from sign-extending over the x half: (1, -1) becomes
// 0x00000001FFFFFFFF, and distinct cells get distinct keys.
std::uint64_t GridHelpers::Key(GridPosition pos) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pos.x)) << 32) | static_cast<std::uint32_t>(pos.y);
}

GridHelpers::GridItem* GridHelpers::Append(GridItem record) {
  // Each record is allocated on its own, so the pointers kept in _grid and _firstAt stay valid
  // when _records grows.
  _records.push_back(std::make_unique<GridItem>(std::move(record)));
  GridItem* item = _records.back().get();
  _grid.push_back(item);
  _firstAt.try_emplace(Key(item->Pos), item);  // an earlier record at the same cell stays the one found
  return item;
}

void GridHelpers::BuildGrid(const std::vector<ItemContainer*>& stacks, const std::vector<GridExitComponent*>& exits,
                            const std::vector<GridBlockComponent*>& blockers) {
  // Because the earliest record wins a cell, this pass order lets a stack hide an exit or blocker
  // at the same position. Null entries are skipped.
  for (ItemContainer* stack : stacks) {
    if (stack) Append({stack->GetGridPos(), stack, stack->GetItemType(), false, false});
  }
  for (GridExitComponent* exit : exits) {
    if (exit) Append({exit->GetGridPos(), nullptr, ItemTypesEnum::None, true, true});
  }
  for (GridBlockComponent* blocker : blockers) {
    if (blocker) Append({blocker->GetGridPos(), nullptr, ItemTypesEnum::None, false, false});
  }
}

void GridHelpers::ChangeStatus(GridPosition pos, bool free, ItemTypesEnum type) {
  GridItem* item = GetGridItem(pos);
  if (!item) {
    Debug::LogError("Item not found in grid: " + FormatCell(pos));
    return;
  }
  // Position, stack reference and ExitPoint stay as built, so _firstAt needs no update.
  item->Free = free;
  item->ItemType = type;
}

GridHelpers::GridItem* GridHelpers::GetGridItem(GridPosition pos) const {
  auto it = _firstAt.find(Key(pos));
  return it == _firstAt.end() ? nullptr : it->second;
}

// Scans the list up to once per direction; NeighborsInGrid gets the same result for Grid() by
// index lookup.
std::vector<GridHelpers::GridItem*> GridHelpers::GetAllNeighbors(const GridItem& r, const std::vector<GridItem*>& list) {
  std::vector<GridItem*> neighbors;
  for (GridPosition step : kDirections) {
    const std::optional<GridPosition> cell = OffsetCell(r.Pos, step);
    if (!cell) continue;
    for (GridItem* candidate : list) {
      if (candidate && candidate->Pos == *cell) {
        neighbors.push_back(candidate);
        break;
      }
    }
  }
  return neighbors;
}

std::vector<GridHelpers::GridItem*> GridHelpers::NeighborsInGrid(const GridItem& r) const {
  std::vector<GridItem*> neighbors;
  for (GridPosition step : kDirections) {
    const std::optional<GridPosition> cell = OffsetCell(r.Pos, step);
    if (!cell) continue;
    if (GridItem* item = GetGridItem(*cell)) neighbors.push_back(item);
  }
  return neighbors;
}

std::vector<GridHelpers::GridItem*> GridHelpers::GetAllNeighbors(GridPosition pos) const {
  const GridItem* item = GetGridItem(pos);
  return item ? NeighborsInGrid(*item) : std::vector<GridItem*>{};
}

std::vector<GridHelpers::GridItem*> GridHelpers::GetConnectedItemsOfSameType(GridItem& s) const {
  // The search the rules model shares: depth-first pre-order over the first record at each
  // neighbouring position, by identity.
  std::vector<GridItem*> group;
  std::unordered_set<const GridItem*> visited;
  std::vector<rules::GroupSearch::Frame<GridItem*>> stack;
  // Returns false both when the step leaves the int32 range and when the cell has no record; to is
  // null in either case.
  auto neighbour = [&](GridItem* from, int d, GridItem*& to) {
    const rules::GroupSearch::Step step = rules::GroupSearch::kSteps[d];
    const std::optional<GridPosition> cell = OffsetCell(from->Pos, GridPosition{step.dx, step.dy});
    to = cell ? GetGridItem(*cell) : nullptr;
    return to != nullptr;
  };
  auto same = [](const GridItem* from, const GridItem* to) { return to->ItemType == from->ItemType; };
  // insert reports true only the first time an address is seen, which keeps a record from being
  // taken twice when the cells form a loop.
  auto visit = [&](GridItem* item) { return visited.insert(item).second; };
  auto emit = [&](GridItem* item) { group.push_back(item); };
  rules::GroupSearch::Connected(&s, stack, neighbour, same, visit, emit);
  return group;
}

std::optional<std::vector<GridHelpers::GridItem*>> GridHelpers::GetConnectedItemsOfSameType(GridPosition pos) const {
  GridItem* start = GetGridItem(pos);
  if (!start) {
    Debug::LogError("Start item not found in grid: " + FormatCell(pos));
    return std::nullopt;
  }
  return GetConnectedItemsOfSameType(*start);
}

}  // namespace curbside
