#include "board/ItemContainer.h"

#include <algorithm>
#include <fmt/format.h>

#include "board/LevelHandler.h"
#include "flow/ItemComponent.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/render/OutlineEffect.h"
#include "platform/tween/TweenManager.h"
#include "transport/BusStopComponent.h"
#include "transport/DockItemComponent.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/SoundManager.h"

namespace curbside {

// However far back a passenger is held, it still has most of the slide's time to move.
static_assert(ItemContainer::kCloseUpMaxLag < ItemContainer::kSlideSeconds * 0.5f);

void ItemContainer::Describe(FieldTable<ItemContainer>& t) {
  t.Field("ExitGroup", &ItemContainer::ExitGroup)
      .Field("StackYOffset", &ItemContainer::StackYOffset)
      .Field("PrePlaced", &ItemContainer::PrePlaced)
      .Field("PrePlacedItemType", &ItemContainer::PrePlacedItemType)
      .Field("OffScreen", &ItemContainer::OffScreen);
}

ItemTypesEnum ItemContainer::GetItemType() const {
  if (Items.empty()) return ItemTypesEnum::None;
  const ItemComponent* first = Items.front().Get();
  return first ? first->ItemType : ItemTypesEnum::None;
}

GridPosition ItemContainer::GetGridPos() const { return GridPosOf(transform()); }

void ItemContainer::OnCreated() {
  // No stack starts outlined.
  if (auto* outline = gameObject().GetComponent<OutlineEffect>()) outline->SetEnabled(false);
  // The level's own handler sits above its stacks; a scene-wide search here would make loading a
  // board quadratic in its stacks (Level() searches later for a stack built elsewhere).
  _lh = gameObject().GetComponentInParent<LevelHandler>();

  // Front-row stacks are always pickable, so they never get a collider reference.
  if (!ExitGroup) {
    _collider = gameObject().GetComponent<BoxCollider>();
    if (BoxCollider* collider = _collider.Get()) {
      collider->SetEnabled(true);
      CanPick = false;
    }
  }

  for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(true))
    if (renderer->Mesh == "StackBase") {
      _base = renderer;
      _baseMaterial = renderer->material;
      break;
    }

  // The level set-up colours the stack later; until then its passengers have no colour.
  for (ItemComponent* passenger : gameObject().GetComponentsInChildren<ItemComponent>()) {
    passenger->ItemType = ItemTypesEnum::None;
    Items.emplace_back(passenger);
  }
}

void ItemContainer::InitOnLevelLoad(ItemTypesEnum color) {
  if (Empty()) return;
  const ItemTypesEnum colour = PrePlaced ? PrePlacedItemType : color;
  for (ItemComponent* passenger : LiveItems()) {
    passenger->ItemType = colour;
    passenger->SetActiveMaterial();
  }
}

void ItemContainer::SetItemActive() {
  for (ItemComponent* passenger : LiveItems()) passenger->ForceActiveMaterial();
  SetPickable(true);
}

void ItemContainer::ShakeRefused() {
  for (ItemComponent* passenger : LiveItems())
    if (Animator* animator = passenger->gameObject().GetComponentInChildren<Animator>()) animator->Shake();
  FlashBase(kRefusedBase, kRefusedFlashSeconds);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayRefusedSound();
}

void ItemContainer::ShowTaken() {
  float delay = 0.0f;
  for (ItemComponent* passenger : LiveItems()) {
    if (Animator* animator = passenger->gameObject().GetComponentInChildren<Animator>()) animator->Squash(delay);
    delay += kTakenStagger;
  }
}

void ItemContainer::ShowPickableLook(bool pickable) {
  for (ItemComponent* passenger : LiveItems()) {
    if (passenger->LooksActive() == pickable) continue;
    if (pickable) passenger->ForceActiveMaterial();
    else passenger->ForceNormalMaterial();
  }
  RefreshBaseLook();
}

void ItemContainer::RefreshBaseLook() {
  MeshRenderer* base = _base.Get();
  if (!base || _flashing) return;
  const std::vector<ItemComponent*> live = LiveItems();
  const bool active = std::any_of(live.begin(), live.end(), [](const ItemComponent* p) { return p->LooksActive(); });
  base->material = active ? Material{"PickableBase", kPickableBase, true} : _baseMaterial;
}

void ItemContainer::FlashBase(glm::vec4 color, float seconds) {
  MeshRenderer* base = _base.Get();
  if (!base) return;
  base->material = Material{"FlashedBase", color, false};
  _flashing = true;
  ++_flash;
  // A decoration: a delayed call on the stack, which nothing of the rules waits for.
  const std::uint32_t flash = _flash;
  Invoke([this, flash] {
    if (flash != _flash) return;
    _flashing = false;
    RefreshBaseLook();
  }, seconds);
}

void ItemContainer::ClearActiveItems() {
  for (ItemComponent* passenger : LiveItems()) passenger->ForceNormalMaterial();
  SetPickable(false);
}

void ItemContainer::SetPickable(bool pickable) {
  BoxCollider* collider = _collider.Get();
  // Front-row stacks leave here, which is why SetItemActive and ClearActiveItems change their look
  // but not their CanPick.
  if (!collider) return;
  // Enabled either way: a stack that is not pickable must still catch the tap that is refused.
  collider->SetEnabled(true);
  CanPick = pickable;
}

void ItemContainer::MoveCharactersToBusStop() {
  if (Empty()) return;
  BusStopComponent* stop = BusStopComponent::Instance();
  // Tested before anything is changed, so without a stop the passengers, Items and the grid record
  // still agree with each other.
  if (!stop) {
    Debug::LogError("No bus stop in the scene: the stack's passengers stay where they are", this);
    return;
  }
  const glm::vec3 stopAt = stop->transform().Position();
  for (ItemComponent* passenger : LiveItems()) {
    // Only x and z come from the stop; each passenger keeps its own height, so the walk stays
    // level.
    const float height = passenger->transform().Position().y;
    passenger->MoveToDestination({stopAt.x, height, stopAt.z}, true, nullptr);
    passenger->ForceNormalMaterial();
  }
  Items.clear();
  SetGridStatus(GetGridPos(), true, ItemTypesEnum::None);
}

void ItemContainer::MoveCharactersToDock(DockComponent::DockItem& dock) {
  if (Empty()) return;
  // Read now because GetItemType returns None once Items has been cleared, and the slot needs the
  // colour at the end.
  const ItemTypesEnum colour = GetItemType();
  DockItemComponent* layout = dock.DockItemComp.Get();

  // Front passengers (smallest z) take the free points first.
  std::vector<ItemComponent*> order = LiveItems();
  std::stable_sort(order.begin(), order.end(), [](const ItemComponent* a, const ItemComponent* b) {
    return a->transform().Position().z < b->transform().Position().z;
  });

  // The index of the next standing point, advanced together with dock.Characters. With Capacity 6
  // and 4 characters present, a stack of four sends its first two passengers to points 4 and 5;
  // then the size reaches 6, room is false and the other two are turned away. A missing layout or
  // point also turns the passenger away, without using up an index.
  auto index = static_cast<std::int32_t>(dock.Characters.size());
  for (ItemComponent* passenger : order) {
    const bool room = static_cast<std::int32_t>(dock.Characters.size()) < dock.Capacity;
    GameObject* point = room && layout ? layout->GetPosition(index) : nullptr;
    if (!point) {
      TurnAway(*passenger);
      continue;
    }
    const glm::vec3 at = point->transform().Position();
    passenger->MoveToDestination({at.x, passenger->transform().Position().y, at.z}, false, point);
    passenger->ForceNormalMaterial();
    dock.Characters.emplace_back(passenger);
    ++index;
  }

  dock.Free = false;
  dock.ItemType = colour;
  Items.clear();
  // The grid record keeps its colour and stays taken until the stack is filled again.
}

void ItemContainer::TurnAway(ItemComponent& passenger) {
  // The walk is asked for first: a passenger marked as being recycled ignores walk requests.
  passenger.MoveToDestination(passenger.FindClosestExit(), false, nullptr);
  passenger.ForceNormalMaterial();
  passenger.SetDestroying(true);
  passenger.StartRoutine(passenger.PutBackToPool(kTurnedAwayPoolDelay));
}

void ItemContainer::MoveCharactersToNextItem(ItemContainer& next, float delay, float lag) {
  if (Empty()) return;
  const ItemTypesEnum colour = GetItemType();
  SetGridStatus(GetGridPos(), true, ItemTypesEnum::None);

  std::vector<ItemComponent*> order = LiveItems();
  std::stable_sort(order.begin(), order.end(), [](const ItemComponent* a, const ItemComponent* b) {
    const glm::vec3 pa = a->transform().Position();
    const glm::vec3 pb = b->transform().Position();
    return pa.x != pb.x ? pa.x < pb.x : pa.z < pb.z;
  });

  const float nextZ = next.transform().Position().z;
  float offset = -kSlideZOffset;
  float passengerLag = lag;
  for (ItemComponent* passenger : order) {
    // A passenger still walking belongs to its walk, not to any stack.
    if (passenger->Moving) continue;
    engine().tweens().MoveAxis(passenger->gameObject(), Axis::Z, nextZ + offset, kSlideSeconds).SetDelay(delay);
    const glm::vec3 at = passenger->transform().Position();
    DrawCloseUp(*passenger, {at.x, at.y, nextZ + offset}, delay, passengerLag);
    passengerLag += kCloseUpPassengerLag;
    passenger->gameObject().SetParent(&next.gameObject(), true);
    next.Items.emplace_back(passenger);
    offset = offset > 0.0f ? -kSlideZOffset : kSlideZOffset;
  }

  next.SetGridStatus(next.GetGridPos(), false, colour);
  Items.clear();
}

void ItemContainer::DrawCloseUp(ItemComponent& passenger, glm::vec3 to, float delay, float lag) const {
  Animator* animator = passenger.GetAnimator();
  if (!animator) return;
  const float start = time().TimeSinceLevelLoad() + delay;
  // Moved on twice in one close-up (two gaps ahead), the later glide starts from where the
  // earlier one would have it then: where the passenger stood.
  animator->Glide({passenger.transform().Position(), to, start + std::clamp(lag, 0.0f, kCloseUpMaxLag),
                   start + kSlideSeconds, Ease::OutBack, false});
}

void ItemContainer::DebugStack() const {
  LevelHandler* level = Level();
  const GridHelpers::GridItem* record = level ? level->Grid().GetGridItem(GetGridPos()) : nullptr;
  const std::string_view gridColour = record ? EnumName(record->ItemType) : std::string_view("no grid record");
  // Puts the colour from the passenger list beside the one in the grid, so a mismatch shows up in
  // one line. The count is the raw list size and includes references whose passenger is gone.
  Debug::Log(fmt::format("Type: {}, count: {}, grid: {}", EnumName(GetItemType()), Items.size(), gridColour), this);
}

// Returns a separate list, so callers can sort it freely and clear Items without disturbing it.
// The pointers are not tracked like the references in Items, so use them at once and do not store
// them.
std::vector<ItemComponent*> ItemContainer::LiveItems() const {
  std::vector<ItemComponent*> live;
  live.reserve(Items.size());
  for (const Ref<ItemComponent>& item : Items)
    if (ItemComponent* passenger = item.Get()) live.push_back(passenger);
  return live;
}

LevelHandler* ItemContainer::Level() const {
  if (LevelHandler* level = _lh.Get()) return level;
  // The result is not cached in _lh, so a stack without a handler above it searches the scene on
  // every call.
  return engine().scenes().FindObjectOfType<LevelHandler>();
}

// Failure is only logged, not returned: the callers carry on with their move either way.
void ItemContainer::SetGridStatus(GridPosition pos, bool free, ItemTypesEnum type) {
  LevelHandler* level = Level();
  if (!level) {
    Debug::LogError(fmt::format("No level handler in the scene: the grid record at {} is not updated", FormatCell(pos)),
                    this);
    return;
  }
  level->Grid().ChangeStatus(pos, free, type);
}

}  // namespace curbside
