#include "flow/GroupDispatch.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "flow/Controls.h"
#include "flow/ItemComponent.h"
#include "flow/TutorialHandler.h"
#include "framework/MessageBusStatic.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "presentation/HapticsManager.h"
#include "presentation/SoundManager.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"
#include "transport/DockItemComponent.h"

namespace curbside {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The stacks of one frame by cell; of two stacks in one cell the earlier in the list wins.
class StacksByCell {
 public:
  explicit StacksByCell(const std::vector<ItemContainer*>& stacks) {
    for (ItemContainer* stack : stacks) {
      const GridPosition p = stack->GetGridPos();
      cells_.emplace(std::make_pair(p.x, p.y), stack);
    }
  }
  ItemContainer* At(GridPosition p) const {
    auto it = cells_.find(std::make_pair(p.x, p.y));
    return it == cells_.end() ? nullptr : it->second;
  }
  ItemContainer* At(GridPosition p, GridPosition step) const {
    const std::optional<GridPosition> cell = OffsetCell(p, step);
    return cell ? At(*cell) : nullptr;
  }
  // The first stack ahead of p (smaller y), jumping over up to kGapCellsJumped stackless cells.
  ItemContainer* FirstAhead(GridPosition p) const {
    for (std::int32_t k = 1; k <= 1 + GroupDispatch::kGapCellsJumped; ++k)
      if (ItemContainer* stack = At(p, {0, -k})) return stack;
    return nullptr;
  }

 private:
  std::map<std::pair<std::int32_t, std::int32_t>, ItemContainer*> cells_;
};

float StackZ(const GridHelpers::GridItem* item) {
  const ItemContainer* stack = item->ItemContainer.Get();
  return stack ? stack->transform().Position().z : std::numeric_limits<float>::infinity();
}

BusComponent* CurrentBus() {
  BusStopComponent* stop = BusStopComponent::Instance();
  return stop ? stop->CurrentBus() : nullptr;
}

}  // namespace

// --- The routine -----------------------------------------------------------------------------

Routine GroupDispatch::Run(Controls& controls, SceneRaycastHit hit) {
  GroupDispatch turn(controls);
  // Pick: a refused tap ends here, in its own frame, with nothing spent.
  if (!turn.Pick(hit)) {
    turn.End();
    co_return;
  }
  co_await NextFrame{};

  // Dispatch: every stack of the group heads for the bus or its dock slot.
  turn.Dispatch();
  const float delay = DispatchDelay(turn._connected);
  {
    const std::vector<ItemContainer*> byColumn = turn.StacksByColumn();
    // Compact: the stacks behind the emptied cells move forward.
    turn.Compact(byColumn, delay);
    // Refill: emptied stacks with nothing behind them get new passengers.
    turn.Refill(byColumn, delay);
  }
  // Last-move check: on the last move the bus must be filled by this group, or the level is lost.
  turn.CheckLastMove();
  co_await WaitSeconds{delay * 0.5f};

  // Settle: count the move, then poll until nobody on the board walks (or the budget runs out).
  const bool walking = turn.SampleWalkers();
  turn.CountMove();
  float failSafe = kSettleBudget;
  while (walking && turn.SampleWalkers()) {
    co_await WaitSeconds{kSettlePollSeconds};
    failSafe -= kSettlePollSeconds;
    if (failSafe < 0.0f) {
      turn.LogStuckWalkers();
      break;
    }
  }
  // Outlines: the pick rules for the board as it now stands, then a short hold.
  controls.SetOutlines();
  co_await WaitSeconds{kOutlineHoldSeconds};
  co_await WaitSeconds{kEndHoldSeconds};
  // End: the last turn running gives the stacks their obstacles back.
  turn.RestoreObstaclesIfLast();
  turn.End();
}

float GroupDispatch::DispatchDelay(const std::vector<GridHelpers::GridItem*>& group) {
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
  if (!group.empty()) {
    const auto [lo, hi] = std::minmax_element(group.begin(), group.end(),
                                              [](const auto* a, const auto* b) { return a->Pos.y < b->Pos.y; });
    minY = (*lo)->Pos.y;
    maxY = (*hi)->Pos.y;
  }
  // A taller group waits longer, so its walkers clear the column before the slides start.
  const auto span = static_cast<float>(std::abs(static_cast<std::int64_t>(minY) - maxY));
  return span * 0.02f + (static_cast<float>(group.size()) * 0.01f + 0.35f);
}

// --- Pick ------------------------------------------------------------------------------------

bool GroupDispatch::Pick(const SceneRaycastHit& hit) {
  GameObject* hitObject = hit.object.Get();
  ItemContainer* stack = hitObject ? hitObject->GetComponentInParent<ItemContainer>() : nullptr;
  if (!stack) return false;
  _itemType = stack->GetItemType();
  if (!TutorialAllows(_itemType)) {
    Controls::ShowRefusal(*stack);
    return false;
  }
  if (!stack->CanPick) {
    Debug::Log("Can't pick -> no path to exit");
    Controls::ShowRefusal(*stack);
    return false;
  }

  HapticsManager::OnItemDrop();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayItemPickUpSound();
  stack->ShowTaken();
  _controls._lastClick = _controls.time().TimeSinceLevelLoad();
  ++_controls._movesUncounted;
  MessageBusStatic::Bus().Send(GameEvents::ItemClicked{});

  _level = _controls.Level();
  if (LevelHandler* level = Level()) {
    if (auto group = level->Grid().GetConnectedItemsOfSameType(stack->GetGridPos())) _connected = std::move(*group);
  }
  ChooseDestination();
  // Front first: the front stack leaves first and its passengers lead the walk.
  std::stable_sort(_connected.begin(), _connected.end(),
                   [](const auto* a, const auto* b) { return StackZ(a) < StackZ(b); });
  // The group's own stacks must not block the walk out of the board.
  SwitchGroupObstacles(false);
  return true;
}

bool GroupDispatch::TutorialAllows(ItemTypesEnum colour) const {
  const TutorialHandler* tutorial = _controls._tutorial.Get();
  if (!tutorial) return true;
  const ItemTypesEnum required = tutorial->GetRequiredColor();
  Debug::Log(fmt::format("required color: {}", EnumName(required)));
  return required == ItemTypesEnum::None || required == colour;
}

void GroupDispatch::ChooseDestination() {
  BusComponent* bus = CurrentBus();
  _goStraightToBus = bus && bus->ItemType() == _itemType;
  // The bus holds its departure until this group has set off.
  if (_goStraightToBus) {
    _awaitingBus = bus;
    bus->AwaitGroup();
  }
  _dock = DockComponent::Instance();
  DockComponent* dock = _dock.Get();
  _firstFreeDock = dock ? dock->GetDockForItemType(_itemType) : nullptr;
  if (!_firstFreeDock) return;
  if (DockItemComponent* layout = _firstFreeDock->DockItemComp.Get())
    layout->GeneratePointsDynamic(kPassengersPerStack * static_cast<std::int32_t>(_connected.size()));
}

void GroupDispatch::SwitchGroupObstacles(bool enabled) const {
  for (const GridHelpers::GridItem* item : _connected) {
    const ItemContainer* stack = item->ItemContainer.Get();
    if (!stack) continue;
    if (auto* obstacle = stack->gameObject().GetComponent<NavMeshObstacle>()) obstacle->SetEnabled(enabled);
  }
}

// --- Dispatch, compaction, refill ------------------------------------------------------------

void GroupDispatch::Dispatch() {
  // The grid records belong to the level: without it there is no group left to send.
  if (!Level()) _connected.clear();
  DockComponent* dock = _dock.Get();
  if (!dock) _firstFreeDock = nullptr;
  // Sampled before this group's own walkers set off, in the frame of the check.
  if (IsLastMove()) _onTheWayToBus = PassengersHeadingForBus();
  for (const GridHelpers::GridItem* item : _connected) {
    ItemContainer* stack = item->ItemContainer.Get();
    if (!stack) continue;
    if (_goStraightToBus) {
      // Counted as a full stack whatever it holds: refilled stacks always hold four.
      _goingCount += kPassengersPerStack;
      stack->MoveCharactersToBusStop();
    } else if (_firstFreeDock) {
      stack->MoveCharactersToDock(*_firstFreeDock);
      if (dock->FillDocksFully) _firstFreeDock = dock->GetDockForItemType(_itemType);
    }
    // With neither, the stack stays where it is; the move is still spent.
  }
  ReleaseBus();
}

void GroupDispatch::ReleaseBus() {
  if (BusComponent* bus = _awaitingBus.Get()) bus->GroupSetOff();
  _awaitingBus = nullptr;
}

std::vector<ItemContainer*> GroupDispatch::StacksByColumn() const {
  std::vector<ItemContainer*> stacks = _controls.engine().scenes().FindObjectsOfType<ItemContainer>();
  // Columns left to right, each front to back, so a stack just emptied is a gap for the one behind it.
  std::stable_sort(stacks.begin(), stacks.end(), [](const ItemContainer* a, const ItemContainer* b) {
    const glm::vec3 pa = a->transform().Position();
    const glm::vec3 pb = b->transform().Position();
    return pa.x != pb.x ? pa.x < pb.x : pa.z < pb.z;
  });
  return stacks;
}

void GroupDispatch::Compact(const std::vector<ItemContainer*>& byColumn, float delay) const {
  const StacksByCell cells(byColumn);
  // The drawing only: a column's stacks set off one after another from the front-most cell that
  // fills (the first one of its column to fill).
  std::map<int, int> frontRow;
  auto lagOf = [&frontRow](GridPosition to) {
    const int front = frontRow.try_emplace(to.x, to.y).first->second;
    return static_cast<float>(std::abs(to.y - front)) * kCloseUpRowLag;
  };
  // Passes until nothing moves; one pass can shift a whole column forward by one stack.
  for (bool moved = true; moved;) {
    moved = false;
    for (ItemContainer* stack : byColumn) {
      if (stack->Empty()) continue;
      ItemContainer* ahead = cells.FirstAhead(stack->GetGridPos());
      if (!ahead || !ahead->Empty()) continue;
      stack->MoveCharactersToNextItem(*ahead, delay, lagOf(ahead->GetGridPos()));
      moved = true;
    }
  }
}

void GroupDispatch::Refill(const std::vector<ItemContainer*>& byColumn, float delay) const {
  const StacksByCell cells(byColumn);
  for (ItemContainer* stack : byColumn) {
    if (!stack->Empty()) continue;
    // A stack behind that still holds passengers will move up into this one on a later turn.
    const ItemContainer* behind = cells.At(stack->GetGridPos(), {0, 1});
    if (!behind || behind->Empty()) _controls.AddNewCharactersToBlock(*stack, delay);
  }
}

// --- Last move -------------------------------------------------------------------------------

bool GroupDispatch::IsLastMove() const {
  const LevelHandler* level = _controls._lh.Get();
  // This turn's move is counted only after the dispatch wait, and so may an earlier turn's be:
  // those are spent already. Moves 1 with nothing else uncounted means this is the last.
  const std::int32_t spentByEarlierTurns = _controls._movesUncounted - 1;
  return level && level->Moves - spentByEarlierTurns <= 1;
}

std::int32_t GroupDispatch::PassengersHeadingForBus() const {
  std::int32_t heading = 0;
  for (const ItemComponent* passenger : _controls.engine().scenes().FindObjectsOfType<ItemComponent>())
    if (passenger->IsGoingToBus()) ++heading;
  return heading;
}

void GroupDispatch::CheckLastMove() {
  if (!IsLastMove()) return;
  LevelHandler* level = _controls._lh.Get();
  _controls._lastMoveChecked = true;
  _controls._lastMoveBus = nullptr;
  Debug::Log("Check failure");
  BusComponent* bus = CurrentBus();
  if (!bus) {
    // A full bus is driving off: its passengers may still complete the level, and the next bus's
    // out-of-moves check decides otherwise.
    if (_controls.engine().scenes().FindObjectOfType<BusComponent>()) {
      Debug::Log("No bus at the stop while a full one drives off: the next bus decides");
      return;
    }
    Debug::Log("Fail, because no bus");
    level->Fail();
    return;
  }
  _controls._lastMoveBus = bus;
  // Those already on their way board this bus as well, so they count towards filling it. A bus
  // that will fill leaves the level to the objective and to the next bus's out-of-moves check.
  const std::int32_t boarding = _goingCount + bus->CurrentCharacters() + _onTheWayToBus;
  const bool shortOfCapacity = boarding < bus->MinimumCapacity;
  Debug::Log(fmt::format("on the way to bus: {}", _onTheWayToBus));
  Debug::Log(fmt::format("going to bus: {}, going: {}, current: {} should fail: {}", TrueFalse(_goStraightToBus),
                         _goingCount, bus->CurrentCharacters(), TrueFalse(shortOfCapacity)));
  if (!shortOfCapacity) return;
  if (!_goStraightToBus) {
    Debug::Log("Fail, because guys are not even going to bus");
  } else {
    Debug::Log("Fail, because bus not full");
  }
  level->Fail();
}

// --- Settle ----------------------------------------------------------------------------------

void GroupDispatch::CountMove() const {
  --_controls._movesUncounted;
  LevelHandler* level = _controls._lh.Get();
  if (!level) return;
  level->UpdateMoves(1);
  // The last count of the level's last move, whichever turn makes it.
  if (!_controls._lastMoveChecked || level->Moves > 0 || _controls._movesUncounted > 0) return;
  // The judged bus may have left, and the next one come, before this last move was counted:
  // that bus found a move left and was not checked.
  BusStopComponent* stop = BusStopComponent::Instance();
  const BusComponent* bus = stop ? stop->CurrentBus() : nullptr;
  if (bus && bus != _controls._lastMoveBus.Get()) stop->CheckOutOfMoves(*bus);
}

bool GroupDispatch::SampleWalkers() {
  _moving = _goingToDock = _toBus = false;
  // Pooled passengers are inactive and not searched.
  for (const ItemComponent* passenger : _controls.engine().scenes().FindObjectsOfType<ItemComponent>()) {
    _moving = _moving || passenger->Moving;
    _goingToDock = _goingToDock || passenger->IsGoingToDock();
    _toBus = _toBus || passenger->IsGoingToBus();
  }
  return _moving || _goingToDock || _toBus;
}

void GroupDispatch::LogStuckWalkers() const {
  Debug::Log("navmesh failsafe");
  Debug::Log(fmt::format("moving: {}, going to dock: {}, to bus: {}", TrueFalse(_moving), TrueFalse(_goingToDock),
                         TrueFalse(_toBus)));
  for (const ItemComponent* passenger : _controls.engine().scenes().FindObjectsOfType<ItemComponent>())
    if (passenger->Moving) Debug::Log("> moving: " + passenger->gameObject().Name(), passenger);
}

void GroupDispatch::RestoreObstaclesIfLast() const {
  // Earlier turns may still have walkers out; only the last one running can close the board.
  if (_controls._counter > 1) return;
  for (const ItemContainer* stack : _controls.engine().scenes().FindObjectsOfType<ItemContainer>())
    if (auto* obstacle = stack->gameObject().GetComponent<NavMeshObstacle>()) obstacle->SetEnabled(true);
}

void GroupDispatch::End() const { --_controls._counter; }

LevelHandler* GroupDispatch::Level() const { return _level.Get(); }

}  // namespace curbside
