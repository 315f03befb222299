#pragma once
#include <cstdint>
#include <optional>

#include "board/ItemTypesEnum.h"
#include "framework/GameEvents.h"
#include "platform/physics/ScenePhysics.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace curbside {

class BusComponent;
class Camera;
class ItemContainer;
class LevelHandler;
class TutorialHandler;
template <class T>
class FieldTable;

// The level's input: accepts taps on stacks and starts the dispatch of the tapped group; owns the
// pick rules (SetOutlines) and the refill state.
class Controls : public Component {
 public:
  static constexpr float kTapSpacingSeconds = 0.3f;  // after the last accepted pick
  static constexpr float kTapRayDistance = 100.0f;   // [Units: world units]

  bool HexGrid = false;  // layout flag of the scene; the grid is always square
  std::int32_t groupCount = 0;  // refill run length, copied from the level at LevelLoaded

  static void Describe(FieldTable<Controls>& t);

  // Gate for taps; off until Levelnitialized, then switched by the bus as it comes and goes.
  bool ControlsEnabled() const { return _controlsEnabled; }
  void SetControlsEnabled(bool enabled) { _controlsEnabled = enabled; }
  void OnLevelLoaded(GameEvents::LevelLoaded e);
  void OnLevelInitialized(GameEvents::Levelnitialized e);
  // Recomputes which stacks may be picked: those in the same-colour region of a front-row
  // stack get the active look and CanPick; every other stack the normal look.
  void SetOutlines();
  // The pickable look only, CanPick left as it is: the stacks that may be picked wear it, but
  // while a tutorial step asks for one colour only the stacks of that colour do.
  void RefreshPickableLooks();
  // The dispatch of one accepted tap (see GroupDispatch). Owned by this component.
  Routine HandleCharacterMovement(SceneRaycastHit hit);
  // Refill of an empty stack with four new passengers sliding in after `delay` seconds (see BlockRefill).
  void AddNewCharactersToBlock(ItemContainer& ic, float delay);
  std::int32_t RunningDispatches() const { return _counter; }
  // The feedback of a tap on `stack` that is not taken: the heavy haptic and the stack's own
  // refusal (ItemContainer::ShakeRefused). For refused picks and for taps the game does not take
  // now alike.
  static void ShowRefusal(ItemContainer& stack);
  // Level time (s) of the last accepted pick; 0 before the first.
  float LastClick() const { return _lastClick; }

 protected:
  void OnCreated() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  // The pointer went down this frame on the board (not on the interface) of a level.
  bool PointerDownOnBoard();
  // Whether a tap is taken now: the buses let taps through, a move is left, and the last
  // accepted pick is more than kTapSpacingSeconds ago.
  bool TakesTaps() const;
  // The ray through the pointer against the item layer; none without a camera or a hit.
  std::optional<SceneRaycastHit> CastTap();
  // _lh, looked up again when absent; null without a level handler.
  LevelHandler* Level();

  friend class GroupDispatch;
  friend class BlockRefill;

  Ref<Camera> _cam;
  Ref<LevelHandler> _lh;
  float _lastClick = 0.0f;
  bool _controlsEnabled = false;
  bool _levelInitialized = false;  // before it, taps are ignored without a sign
  Ref<TutorialHandler> _tutorial;
  std::int32_t _counter = 0;
  // Accepted picks whose turns have not counted their move yet: a move is counted a moment after
  // its dispatch, and the next pick may come before that. Those moves are spent all the same.
  std::int32_t _movesUncounted = 0;
  // The last move's check has run, and the bus it judged (none when no bus was at the stop).
  bool _lastMoveChecked = false;
  Ref<BusComponent> _lastMoveBus;
  ItemTypesEnum _nextRandomItem = ItemTypesEnum::None;
  std::int32_t _nextCount = 0;
};

}  // namespace curbside
