/*
 * Answers questions about the board by querying the engine's scenes. The level, controls and game
 * manager are remembered between calls in mutable references, so the const methods can refresh
 * them, while stacks and passengers are searched afresh on each call. Callers must expect null or
 * an empty result while the scene lacks the object.
 */
#include "app/BoardView.h"

#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "flow/Controls.h"
#include "flow/ItemComponent.h"
#include "framework/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace curbside {

namespace {

// The scene's one T, remembered while it stays active: the bot asks every frame.
template <class T>
T* Remembered(Engine& engine, Ref<T>& remembered) {
  // An object that is gone or switched off fails this test and is searched for again; a failed
  // search stores null, so the next call searches once more.
  if (T* known = remembered.Get(); known && known->gameObject().ActiveInHierarchy()) return known;
  T* found = engine.scenes().FindObjectOfType<T>();
  remembered = found;
  return found;
}

}  // namespace

LevelHandler* BoardView::Level() const { return Remembered(engine_, level_); }

GameManager* BoardView::Manager() const { return Remembered(engine_, manager_); }

ItemContainer* BoardView::StackAt(GridPosition cell) const {
  for (ItemContainer* stack : engine_.scenes().FindObjectsOfType<ItemContainer>())
    if (stack->GetGridPos() == cell) return stack;
  return nullptr;
}

std::optional<glm::vec2> BoardView::ScreenPointOf(const ItemContainer& stack) const {
  Camera* camera = Camera::Main(engine_);
  if (!camera) return std::nullopt;
  // Aim at the middle of the stack's box, where its passengers stand.
  glm::vec3 p = camera->WorldToScreenPoint(stack.transform().Position() + glm::vec3(0.0f, 0.5f, 0.0f));
  // A depth of zero or less lies on or behind the camera plane, where x and y name no point a tap
  // could hit.
  if (p.z <= 0.0f) return std::nullopt;
  return glm::vec2(p.x, p.y);
}

std::vector<ItemContainer*> BoardView::PickableStacks() const {
  std::vector<ItemContainer*> pickable;
  for (ItemContainer* stack : engine_.scenes().FindObjectsOfType<ItemContainer>())
    if (stack->CanPick && !stack->Empty()) pickable.push_back(stack);
  return pickable;
}

bool BoardView::IsQuiet() const {
  Controls* controls = Remembered(engine_, controls_);
  LevelHandler* level = Level();
  if (!controls || !level || !controls->ControlsEnabled() || controls->RunningDispatches() > 0 || level->Moves < 1)
    return false;
  for (ItemComponent* passenger : engine_.scenes().FindObjectsOfType<ItemComponent>())
    if (passenger->Moving || passenger->IsGoingToBus() || passenger->IsGoingToDock()) return false;
  return true;
}

bool BoardView::LevelOver() const {
  LevelHandler* level = Level();
  return level && (level->IsCompleted() || level->IsFailed());
}

}  // namespace curbside
