#pragma once
#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "board/ColorCountMap.h"
#include "board/GridHelpers.h"
#include "board/ItemTypesEnum.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;
class ItemContainer;

// The per-level controller: the level's tuning, the set-up of the board, the passenger pool, the
// moves and objective counters, and the end of the level (Completed or Failed).
class LevelHandler : public Component {
 public:
  // A scripted refill: its colour and how many refills still get it.
  struct PreStacks {
    ItemTypesEnum ItemType = ItemTypesEnum::Color1_Pink;
    std::int32_t Count = 0;
    static void Describe(FieldTable<PreStacks>& t);
  };

  static constexpr int kPoolPrewarm = 128;

  std::int32_t ItemTypes = 4;
  std::int32_t Moves = 50;
  std::int32_t ObjectiveAmount = 500;
  glm::ivec2 Groups{2, 5};  // run lengths drawn in [x, y)
  std::int32_t newGroupCount = 2;
  std::vector<ItemTypesEnum> BusList;
  std::vector<PreStacks> PreStacksList;
  std::map<std::int32_t, std::vector<ItemTypesEnum>> OffScreenItems;  // column x -> queued colours
  std::int32_t ObjectiveCounter = 0;
  std::deque<Ref<GameObject>> CharacterPool;  // inactive passengers, first returned first out

  static void Describe(FieldTable<LevelHandler>& t);

  GridHelpers& Grid() { return _grid; }
  bool IsCompleted() const { return _completed; }
  bool IsFailed() const { return _failed; }

  // The passenger returned first, taken out of the pool, reset and given its colour's look; still
  // inactive (the caller places and activates it). Null when the pool is empty. Scene-owned.
  GameObject* GetCharacterFromPool();
  // `count` more passengers carried away; Completed once the objective is reached, then
  // ObjectiveProgress. Ignored once completed.
  void UpdateObjective(std::int32_t count);
  // `count` moves spent (never below 0; 0 once failed), then RoundEnded. Ignored once completed.
  void UpdateMoves(std::int32_t count);
  // The level is lost: Moves 0 and Failed, once; ignored once completed or failed.
  void Fail();
  // Colour -> count maps starting with the colours 0 .. ItemTypes - 1 in order; other colours met
  // are appended, None is never counted. Stacks by their colour; active passengers by theirs;
  // passengers in dock slots by the slot's colour.
  ColorCountMap CountItemTypes() const;
  ColorCountMap CountItemsDockIncluded() const;
  ColorCountMap CountItemsOnlyDock() const;
  // Debugging controls: end the level after 0.5 s (the forced failure only when the dock is full).
  void ForceCompleteLevel();
  void ForceFailLevel();
  // Logs "Character pool: <count>".
  void DebugPool() const;

 // The first saved level (from 0) where a win streak raises the objective.
  static constexpr std::int32_t kStreakFromLevel = 21;

 protected:
  void OnCreated() override;
  void OnStart() override;

 private:
  static constexpr std::int32_t kMovesPerFailure = 5;
  static constexpr std::int32_t kStreakStep = 5;       // wins per objective raise
  static constexpr std::int32_t kObjectivePerStep = 50;
  static constexpr std::int32_t kMaxObjectiveRaise = 200;
  static constexpr float kForcedEndSeconds = 0.5f;

  void AdaptToProgress();
  Routine SetUp();
  // Everything of the set-up that happens in its first frame: colours, queues, grid, pool.
  void LayOutBoard();
  void ColourInRuns(const std::vector<ItemContainer*>& stacks);
  // Queues the colours of the off-screen stacks per column, destroys them and drops them from `stacks`.
  void QueueOffScreenStacks(std::vector<ItemContainer*>& stacks);
  void PrewarmPool();
  Routine HandleLevelComplete();
  Routine HandleFailure();
  static std::int32_t SavedLevel();

  GridHelpers _grid;
  bool _completed = false;
  bool _failed = false;
};

}  // namespace curbside
