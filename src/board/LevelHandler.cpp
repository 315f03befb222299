#include "board/LevelHandler.h"

#include <algorithm>
#include <fmt/format.h>

#include "board/GridBlockComponent.h"
#include "board/GridExitComponent.h"
#include "board/ItemContainer.h"
#include "board/ResourceManager.h"
#include "flow/Controls.h"
#include "flow/ItemComponent.h"
#include "framework/GameEvents.h"
#include "framework/MessageBusStatic.h"
#include "framework/Progression.h"
#include "framework/SavedCount.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "transport/DockComponent.h"

namespace curbside {

void LevelHandler::PreStacks::Describe(FieldTable<PreStacks>& t) {
  t.Field("ItemType", &PreStacks::ItemType).Field("Count", &PreStacks::Count);
}

void LevelHandler::Describe(FieldTable<LevelHandler>& t) {
  // OffScreenItems is not data: the set-up fills it from the board's off-screen stacks.
  t.Field("ItemTypes", &LevelHandler::ItemTypes)
      .Field("Moves", &LevelHandler::Moves)
      .Field("ObjectiveAmount", &LevelHandler::ObjectiveAmount)
      .Field("Groups", &LevelHandler::Groups)
      .Field("newGroupCount", &LevelHandler::newGroupCount)
      .Field("BusList", &LevelHandler::BusList)
      .Field("PreStacksList", &LevelHandler::PreStacksList)
      .Operation("ForceCompleteLevel", &LevelHandler::ForceCompleteLevel)
      .Operation("ForceFailLevel", &LevelHandler::ForceFailLevel);
}

std::int32_t LevelHandler::SavedLevel() { return Progression::Load().CurrentLevel; }

// --- Creation and set-up ---------------------------------------------------------------------

void LevelHandler::OnCreated() { AdaptToProgress(); }

void LevelHandler::AdaptToProgress() {
  const Progression progress = Progression::Load();
  // A player who keeps failing gets more moves; a late-game winning streak gets a longer level.
  // In 64 bits: a hand-edited save must not wrap the sums (moves never below 0, as taps need).
  const std::int64_t moves = std::int64_t{Moves} + std::int64_t{kMovesPerFailure} * progress.FailureCount;
  Moves = ClampToSaved(std::max<std::int64_t>(moves, 0));
  if (progress.WinStreak < kStreakStep || progress.CurrentLevel < kStreakFromLevel) return;
  const std::int32_t multi = progress.WinStreak / kStreakStep;
  const std::int32_t before = ObjectiveAmount;
  const std::int64_t raise = std::min<std::int64_t>(std::int64_t{kObjectivePerStep} * multi, kMaxObjectiveRaise);
  ObjectiveAmount = ClampToSaved(std::int64_t{ObjectiveAmount} + raise);
  Debug::Log(fmt::format("Adjusted objective count from {} to {}, streak: {}, multi: {}", before, ObjectiveAmount,
                         progress.WinStreak, multi));
}

void LevelHandler::OnStart() { StartRoutine(SetUp()); }

Routine LevelHandler::SetUp() {
  LayOutBoard();
  // The passengers and the input controller hear about the board one frame later, once the
  // off-screen stacks are really gone.
  co_await NextFrame{};
  MessageBusStatic::Bus().Send(GameEvents::Levelnitialized{});
  if (Controls* controls = engine().scenes().FindObjectOfType<Controls>()) controls->SetOutlines();
}

void LevelHandler::LayOutBoard() {
  std::vector<ItemContainer*> stacks = engine().scenes().FindObjectsOfType<ItemContainer>();
  // Front row first, then left to right: the runs of one colour follow the rows.
  std::stable_sort(stacks.begin(), stacks.end(), [](const ItemContainer* a, const ItemContainer* b) {
    const glm::vec3 pa = a->transform().Position();
    const glm::vec3 pb = b->transform().Position();
    return pa.z != pb.z ? pa.z < pb.z : pa.x < pb.x;
  });
  ColourInRuns(stacks);

  const auto exits = engine().scenes().FindObjectsOfType<GridExitComponent>();
  const auto blockers = engine().scenes().FindObjectsOfType<GridBlockComponent>();
  QueueOffScreenStacks(stacks);
  _grid.BuildGrid(stacks, exits, blockers);
  PrewarmPool();
}

void LevelHandler::ColourInRuns(const std::vector<ItemContainer*>& stacks) {
  // The draw order (run length, then colour) is part of a level's layout: keep it.
  Random& random = Random::Shared();
  std::int32_t run = random.Range(Groups.x, Groups.y);
  std::int32_t colour = random.Range(0, ItemTypes);
  for (ItemContainer* stack : stacks) {
    stack->InitOnLevelLoad(static_cast<ItemTypesEnum>(colour));
    // Empty and pre-placed stacks use up their place in the run all the same. A run of 1 or
    // less ends here (Groups may start below 1; counting down from the lowest int would wrap).
    if (run <= 1) {
      run = random.Range(Groups.x, Groups.y);
      colour = random.Range(0, ItemTypes);
    } else {
      --run;
    }
  }
}

void LevelHandler::QueueOffScreenStacks(std::vector<ItemContainer*>& stacks) {
  std::vector<ItemContainer*> offScreen;
  std::copy_if(stacks.begin(), stacks.end(), std::back_inserter(offScreen),
               [](const ItemContainer* s) { return s->OffScreen; });
  // Nearest the board first: the refill of a column takes its queue from the front.
  std::stable_sort(offScreen.begin(), offScreen.end(), [](const ItemContainer* a, const ItemContainer* b) {
    return a->GetGridPos().y < b->GetGridPos().y;
  });
  for (ItemContainer* stack : offScreen) {
    OffScreenItems[stack->GetGridPos().x].push_back(stack->GetItemType());
    scene().Destroy(&stack->gameObject());
  }
  std::erase_if(stacks, [](const ItemContainer* s) { return s->OffScreen; });
}

void LevelHandler::PrewarmPool() {
  const ResourceManager* resources = ResourceManager::Instance.Get();
  if (!resources || !resources->CustomerTemplate) {
    Debug::LogError("No passenger template (ResourceManager.CustomerTemplate): the passenger pool starts empty", this);
    return;
  }
  // Each passenger deactivates itself into the pool on the next frame.
  for (int i = 0; i < kPoolPrewarm; ++i) {
    GameObject* object = scene().Instantiate(*resources->CustomerTemplate);
    ItemComponent* passenger = object ? object->GetComponent<ItemComponent>() : nullptr;
    if (!passenger) {
      Debug::LogError("The passenger template has no ItemComponent: the passenger pool starts empty", this);
      if (object) scene().Destroy(object);
      return;
    }
    passenger->SetLevelHandler(this);
    passenger->SetDestroying(true);
    passenger->StartRoutine(passenger->PutBackToPool(0.0f));
  }
}

// --- Pool ------------------------------------------------------------------------------------

GameObject* LevelHandler::GetCharacterFromPool() {
  while (!CharacterPool.empty()) {
    GameObject* object = CharacterPool.front().Get();
    CharacterPool.pop_front();
    ItemComponent* passenger = object ? object->GetComponent<ItemComponent>() : nullptr;
    if (!passenger) continue;  // gone with its scene; passengers are never destroyed in play
    passenger->Reset();
    passenger->SetActiveMaterial();
    return object;
  }
  return nullptr;
}

void LevelHandler::DebugPool() const { Debug::Log(fmt::format("Character pool: {}", CharacterPool.size())); }

// --- Counters and the end of the level -------------------------------------------------------

void LevelHandler::UpdateObjective(std::int32_t count) {
  if (_completed) return;
  ObjectiveCounter += count;
  // A failed level can still complete: a bus already on its way out may bring the last passengers.
  if (ObjectiveCounter >= ObjectiveAmount) {
    _completed = true;
    MessageBusStatic::Bus().Send(GameEvents::Completed{SavedLevel(), 0});
  }
  MessageBusStatic::Bus().Send(GameEvents::ObjectiveProgress{});
}

void LevelHandler::UpdateMoves(std::int32_t count) {
  if (_completed) return;
  Moves = _failed ? 0 : std::max(Moves - count, 0);
  MessageBusStatic::Bus().Send(GameEvents::RoundEnded{});
}

void LevelHandler::Fail() {
  if (_completed || _failed) return;
  _failed = true;
  Moves = 0;
  MessageBusStatic::Bus().Send(GameEvents::Failed{SavedLevel()});
}

void LevelHandler::ForceCompleteLevel() { StartRoutine(HandleLevelComplete()); }

void LevelHandler::ForceFailLevel() { StartRoutine(HandleFailure()); }

Routine LevelHandler::HandleLevelComplete() {
  if (_completed) co_return;
  _completed = true;
  co_await WaitSeconds{kForcedEndSeconds};
  MessageBusStatic::Bus().Send(GameEvents::Completed{SavedLevel(), 0});
}

Routine LevelHandler::HandleFailure() {
  if (_failed) co_return;
  _failed = true;
  co_await WaitSeconds{kForcedEndSeconds};
  if (_completed) co_return;
  // Only a dock with every slot taken really ends the level; otherwise it stays flagged failed.
  std::size_t slots = 0;
  std::size_t taken = 0;
  if (DockComponent* dock = DockComponent::Instance()) {
    slots = dock->GetDockItems().size();
    taken = static_cast<std::size_t>(std::count_if(dock->GetDockItems().begin(), dock->GetDockItems().end(),
                                                   [](const DockComponent::DockItem& d) { return !d.Free; }));
  }
  if (taken == slots) MessageBusStatic::Bus().Send(GameEvents::Failed{SavedLevel()});
}

// --- Colour counts ---------------------------------------------------------------------------

ColorCountMap LevelHandler::CountItemTypes() const {
  ColorCountMap counts = ColorCountMap::ForColors(ItemTypes);
  for (const ItemContainer* stack : engine().scenes().FindObjectsOfType<ItemContainer>()) {
    const ItemTypesEnum colour = stack->GetItemType();
    if (colour != ItemTypesEnum::None) counts.Add(colour, 1.0f);
  }
  return counts;
}

ColorCountMap LevelHandler::CountItemsDockIncluded() const {
  // Pooled passengers are inactive, so the search leaves them out.
  ColorCountMap counts = ColorCountMap::ForColors(ItemTypes);
  for (const ItemComponent* passenger : engine().scenes().FindObjectsOfType<ItemComponent>()) {
    if (passenger->ItemType != ItemTypesEnum::None) counts.Add(passenger->ItemType, 1.0f);
  }
  return counts;
}

ColorCountMap LevelHandler::CountItemsOnlyDock() const {
  ColorCountMap counts = ColorCountMap::ForColors(ItemTypes);
  DockComponent* dock = DockComponent::Instance();
  if (!dock) return counts;
  for (const DockComponent::DockItem& slot : dock->GetDockItems()) {
    if (slot.ItemType != ItemTypesEnum::None) counts.Add(slot.ItemType, static_cast<float>(slot.Characters.size()));
  }
  return counts;
}

}  // namespace curbside
