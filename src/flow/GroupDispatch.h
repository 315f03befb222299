#pragma once
#include <cstdint>
#include <vector>

#include "board/GridHelpers.h"
#include "board/ItemTypesEnum.h"
#include "platform/physics/ScenePhysics.h"
#include "platform/routines/Routine.h"
#include "transport/DockComponent.h"

namespace curbside {

class BusComponent;
class Controls;
class ItemContainer;
class LevelHandler;

// The turn that one accepted tap starts: pick the tapped stack's same-colour group, send it to
// the bus or into a dock slot, close the gaps in the columns, refill the back, judge the last
// move, count the move and wait for the board to stop walking. Several turns may run at once;
// the last one to end switches the stacks' navigation obstacles back on.
//
// One object holds the state of one turn and lives in the routine's frame. The routine belongs
// to the Controls that started it, so it never runs on after that component is gone.
class GroupDispatch {
 public:
  static constexpr std::int32_t kPassengersPerStack = 4;  // counted per stack sent to the bus
  static constexpr std::int32_t kGapCellsJumped = 10;     // stackless cells skipped beyond the first
  static constexpr float kSettlePollSeconds = 0.1f;
  static constexpr float kSettleBudget = 20.0f;  // lowered by kSettlePollSeconds per poll
  static constexpr float kOutlineHoldSeconds = 0.25f;
  static constexpr float kEndHoldSeconds = 0.5f;
  // How much later a closing-up stack is drawn setting off than the stack a row in front of it.
  static constexpr float kCloseUpRowLag = 0.06f;

  // The turn of a tap on `hit`. `controls` has already counted it in its running dispatches and
  // owns the routine; the count is lowered when the turn ends, refused or not.
  static Routine Run(Controls& controls, SceneRaycastHit hit);

  // Seconds between the dispatch and the slides that close the gaps: |minY - maxY| * 0.02 +
  // N * 0.01 + 0.35 over the group's N cells (0.35 for no cell). [Units: s]
  static float DispatchDelay(const std::vector<GridHelpers::GridItem*>& group);

 private:
  explicit GroupDispatch(Controls& controls) : _controls(controls) {}
  GroupDispatch(const GroupDispatch&) = delete;
  GroupDispatch& operator=(const GroupDispatch&) = delete;
  // A turn stopped before its dispatch does not hold the bus for ever.
  ~GroupDispatch() { ReleaseBus(); }

  // The pick rules and the choice of bus or dock; false when the tap is refused.
  bool Pick(const SceneRaycastHit& hit);
  bool TutorialAllows(ItemTypesEnum colour) const;
  void ChooseDestination();
  void SwitchGroupObstacles(bool enabled) const;
  void Dispatch();
  // Lets the bus told to wait for this group go on (once the group has set off).
  void ReleaseBus();
  // Every stack of the scene, by world x, then world z. Raw pointers: use within the frame.
  std::vector<ItemContainer*> StacksByColumn() const;
  void Compact(const std::vector<ItemContainer*>& byColumn, float delay) const;
  void Refill(const std::vector<ItemContainer*>& byColumn, float delay) const;
  bool IsLastMove() const;
  // Active passengers walking to the bus now; the bus takes each one that arrives.
  std::int32_t PassengersHeadingForBus() const;
  void CheckLastMove();
  void CountMove() const;
  // Recomputes the three walk flags over the active passengers; true when any is set.
  bool SampleWalkers();
  void LogStuckWalkers() const;
  void RestoreObstaclesIfLast() const;
  void End() const;
  // The level the group was picked on; null once it is gone (and _connected with it).
  LevelHandler* Level() const;

  Controls& _controls;
  Ref<LevelHandler> _level;
  ItemTypesEnum _itemType = ItemTypesEnum::None;
  std::vector<GridHelpers::GridItem*> _connected;  // owned by _level's grid
  bool _goStraightToBus = false;
  DockComponent::DockItem* _firstFreeDock = nullptr;  // owned by _dock
  Ref<DockComponent> _dock;
  Ref<BusComponent> _awaitingBus;  // the bus told to wait for this group, until it sets off
  std::int32_t _goingCount = 0;
  // Last move only: walkers already heading for the bus when the group set off (earlier turns',
  // the dock's).
  std::int32_t _onTheWayToBus = 0;
  bool _moving = false;
  bool _goingToDock = false;
  bool _toBus = false;
};

}  // namespace curbside
