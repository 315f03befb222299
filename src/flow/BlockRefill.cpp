/*
 * Refills one emptied stack. Fill settles a single colour, spawns up to four passengers behind the
 * stack, then books each into it and starts its movement. The movement has two layers: SlideIn
 * tweens the object itself along z, while DrawDrop has the animator draw a fall onto the slide's
 * end point. The colour run is read from Controls and written back on each refill, and queued or
 * prepared stacks are used up in the level as they are taken. The stack's contents and grid cell
 * change at once, ahead of anything the player sees.
 */
#include "flow/BlockRefill.h"

#include <array>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "board/ResourceManager.h"
#include "flow/Controls.h"
#include "flow/ItemComponent.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/core/Random.h"
#include "rules/RefillChoice.h"

namespace curbside {

namespace {

// Spawn order and offsets (x, z) of the four passengers: a 2 x 2 square around the stack.
constexpr std::array<glm::vec2, BlockRefill::kPassengers> kOffsets{{
    {-BlockRefill::kHalfSpacing, -BlockRefill::kHalfSpacing},
    {-BlockRefill::kHalfSpacing, +BlockRefill::kHalfSpacing},
    {+BlockRefill::kHalfSpacing, -BlockRefill::kHalfSpacing},
    {+BlockRefill::kHalfSpacing, +BlockRefill::kHalfSpacing},
}};

// glm's quaternion constructor takes w first, so this is no rotation.
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// The last passenger has landed and squashed by the time the slide ends.
static_assert(BlockRefill::kDropSeconds + BlockRefill::kDropLag * (BlockRefill::kPassengers - 1) +
                  BlockRefill::kLandingSeconds <= BlockRefill::kSlideSeconds + 1e-6f);

}  // namespace

// The caller must pass an empty stack: passengers are appended without a check, so one still
// holding two would end with six.
void BlockRefill::Fill(ItemContainer& ic, float delay) {
  LevelHandler* level = _controls.Level();
  if (!level) {
    Debug::LogError("No level handler in the scene: the emptied stack is not refilled", &ic);
    return;
  }
  const glm::vec3 p = ic.transform().Position();
  // Chosen once, before the spawning, so that all four share it. A queued or prepared colour taken
  // here stays spent even if spawning then fails.
  const ItemTypesEnum colour = NextColour(*level, ic.GetGridPos());

  std::vector<ItemComponent*> spawned;
  for (const glm::vec2 offset : kOffsets) {
    // The offset's y is a z distance. With the stack at z 3 and an offset of -0.25 the passenger
    // spawns at z 10.75 and slides 8 units to 2.75.
    const glm::vec3 spawn = p + glm::vec3(offset.x, 0.0f, kSpawnDistance + offset.y);
    if (ItemComponent* passenger = Spawn(*level, ic, spawn, colour)) spawned.push_back(passenger);
  }
  // Counts only passengers that were really spawned, so a failed spawn leaves no gap in the
  // landing rhythm.
  int order = 0;
  for (ItemComponent* passenger : spawned) {
    SlideIn(*level, ic, *passenger, delay);
    // Read while the passenger still stands at its spawn point; taking off kSpawnDistance gives
    // the same end point that SlideIn aims for.
    const glm::vec3 at = passenger->transform().Position();
    DrawDrop(*passenger, {at.x, at.y, at.z - kSpawnDistance}, delay, order++);
  }
}

// --- Colour ----------------------------------------------------------------------------------

ItemTypesEnum BlockRefill::NextColour(LevelHandler& level, GridPosition cell) {
  // The same choice as the rules model's: the random run, then the column's queue or the
  // level's prepared stacks.
  rules::RefillRun run{static_cast<rules::Colour>(_controls._nextRandomItem), _controls._nextCount};
  auto countsInPlay = [&] { return level.CountItemsDockIncluded().ToRules(); };
  auto drawUpTo = [](float total) { return Random::Shared().Range(0.0f, total); };
  // Calling this removes the stack from the column's queue, so it is not a mere look at what comes
  // next.
  auto takeQueued = [&]() -> std::optional<rules::Colour> {
    ItemTypesEnum queued = ItemTypesEnum::None;
    if (!TakeQueuedColour(level, cell, queued)) return std::nullopt;
    return static_cast<rules::Colour>(queued);
  };
  auto takePrepared = [&]() -> std::optional<rules::Colour> {
    if (level.PreStacksList.empty()) return std::nullopt;
    LevelHandler::PreStacks& prepared = level.PreStacksList.front();
    // Copied before the erase below, which leaves `prepared` dangling. A record with Count 2
    // colours two refills: the first brings it to 1, the second to 0 and removes it.
    const auto colour = static_cast<rules::Colour>(prepared.ItemType);
    // Exactly 0: a record that starts at 0 or below colours every later refill (and stops
    // counting at the lowest int rather than wrapping round to the highest).
    if (prepared.Count > std::numeric_limits<std::int32_t>::min() && --prepared.Count == 0)
      level.PreStacksList.erase(level.PreStacksList.begin());
    return colour;
  };
  rules::RefillChoice::Next(run, _controls.groupCount, countsInPlay, drawUpTo, takeQueued, takePrepared);
  // The run was a copy, so it has to be stored for the next refill. The returned colour is the
  // stored one, including any override that Next left in the run.
  _controls._nextRandomItem = static_cast<ItemTypesEnum>(run.colour);
  _controls._nextCount = run.left;
  return _controls._nextRandomItem;
}

// Takes the front of the queue for the cell's column. On false, `colour` is left untouched; a
// used-up column keeps its empty entry in the map, hence the second test.
bool BlockRefill::TakeQueuedColour(LevelHandler& level, GridPosition cell, ItemTypesEnum& colour) {
  auto column = level.OffScreenItems.find(cell.x);
  if (column == level.OffScreenItems.end() || column->second.empty()) return false;
  colour = column->second.front();
  column->second.erase(column->second.begin());
  return true;
}

// --- Passengers ------------------------------------------------------------------------------

ItemComponent* BlockRefill::Spawn(LevelHandler& level, ItemContainer& ic, glm::vec3 spawn, ItemTypesEnum colour) {
  GameObject* object = level.GetCharacterFromPool();
  if (object) {
    // A pooled passenger still has its earlier pose, so it is placed before it is activated and
    // does not appear at its old spot.
    object->transform().SetPosition(spawn);
    object->transform().SetRotation(kIdentity);
    object->SetActive(true);
  } else {
    const ResourceManager* resources = ResourceManager::Instance.Get();
    if (!resources || !resources->CustomerTemplate) {
      Debug::LogError("No passenger template (ResourceManager.CustomerTemplate): the stack is refilled short", &ic);
      // Null skips just this passenger; Fill carries on with the remaining offsets.
      return nullptr;
    }
    object = ic.scene().Instantiate(*resources->CustomerTemplate, spawn, kIdentity);
  }
  ItemComponent* passenger = object ? object->GetComponent<ItemComponent>() : nullptr;
  if (!passenger) {
    Debug::LogError("The passenger template has no ItemComponent: the stack is refilled short", &ic);
    return nullptr;
  }
  // Set for pooled and new passengers alike: they face the way they slide, towards the front of
  // the board.
  object->transform().SetForward(glm::vec3(0.0f, 0.0f, -1.0f));
  passenger->ItemType = colour;
  passenger->SetActiveMaterial();  // not in the stack yet: the colour's normal look
  return passenger;
}

void BlockRefill::SlideIn(LevelHandler& level, ItemContainer& ic, ItemComponent& passenger, float delay) {
  // The stack counts as full at once, for the pick rules and later compactions alike.
  ic.Items.emplace_back(&passenger);
  // Runs once per passenger with the same cell and colour. If none could be spawned, the cell's
  // status is not touched.
  level.Grid().ChangeStatus(ic.GetGridPos(), false, passenger.ItemType);
  GameObject& object = passenger.gameObject();
  // The tween ends up to `delay` plus 0.5 s later, when the passenger may be gone, so the callback
  // holds a Ref and tests it rather than keeping a raw pointer.
  Ref<ItemComponent> self = &passenger;
  ic.engine()
      .tweens()
      .MoveAxis(object, Axis::Z, object.transform().Position().z - kSpawnDistance, kSlideSeconds)
      .SetDelay(delay)
      .OnComplete([self] {
        // Standing still in the stack: the animator has nothing left to drive.
        if (ItemComponent* item = self.Get())
          if (Animator* animator = item->GetAnimator()) animator->SetEnabled(false);
      });
  object.SetParent(&ic.gameObject(), true);
}

// Purely visual: without an animator the passenger still slides in, just without the fall and
// squash.
void BlockRefill::DrawDrop(ItemComponent& passenger, glm::vec3 to, float delay, int order) {
  Animator* animator = passenger.GetAnimator();
  if (!animator) return;
  const float lag = kDropLag * static_cast<float>(order);
  // Glide is given absolute level time, while Squash below is given a wait counted from now. With
  // delay 0.4, the third passenger (order 2) starts falling 0.44 s from now, lands at 0.74 and
  // finishes its squash at 0.88, just before the slide ends at 0.9.
  const float start = passenger.time().TimeSinceLevelLoad() + delay + lag;
  animator->Glide({to + glm::vec3(0.0f, kDropHeight, 0.0f), to, start, start + kDropSeconds, Ease::InQuad, true});
  animator->Squash(delay + lag + kDropSeconds, kLandingSquash, kLandingSeconds);
}

}  // namespace curbside
