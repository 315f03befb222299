#include "flow/Controls.h"

#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "board/ResourceManager.h"
#include "flow/BlockRefill.h"
#include "flow/GameUtils.h"
#include "flow/GroupDispatch.h"
#include "flow/TutorialHandler.h"
#include "framework/MessageBusStatic.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "transport/BusComponent.h"
#include "presentation/HapticsManager.h"

namespace curbside {

void Controls::Describe(FieldTable<Controls>& t) { t.Field("HexGrid", &Controls::HexGrid); }

void Controls::OnCreated() {
  MessageBusStatic::Bus().Bind<GameEvents::LevelLoaded>(this, &Controls::OnLevelLoaded);
  MessageBusStatic::Bus().Bind<GameEvents::Levelnitialized>(this, &Controls::OnLevelInitialized);
  _cam = Camera::Main(engine());
}

void Controls::OnDestroyed() {
  MessageBusStatic::Bus().UnBind<GameEvents::LevelLoaded>(this, &Controls::OnLevelLoaded);
  MessageBusStatic::Bus().UnBind<GameEvents::Levelnitialized>(this, &Controls::OnLevelInitialized);
}

void Controls::OnLevelLoaded(GameEvents::LevelLoaded) {
  _lh = engine().scenes().FindObjectOfType<LevelHandler>();
  if (LevelHandler* level = _lh.Get()) groupCount = level->newGroupCount;
}

void Controls::OnLevelInitialized(GameEvents::Levelnitialized) {
  _tutorial = engine().scenes().FindObjectOfType<TutorialHandler>();
  _controlsEnabled = true;
  _levelInitialized = true;
  SetOutlines();
}

LevelHandler* Controls::Level() {
  if (!_lh) _lh = engine().scenes().FindObjectOfType<LevelHandler>();
  return _lh.Get();
}

// --- Taps ------------------------------------------------------------------------------------

void Controls::OnTick() {
  Level();
  if (!PointerDownOnBoard()) return;
  const std::optional<SceneRaycastHit> hit = CastTap();
  if (!hit) return;
  if (!TakesTaps()) {
    // A bus comes or goes, no move is left, or the last pick was a moment ago: the player sees
    // the tap was not taken, as for a refused pick.
    if (!_levelInitialized) return;
    GameObject* object = hit->object.Get();
    if (ItemContainer* stack = object ? object->GetComponentInParent<ItemContainer>() : nullptr) ShowRefusal(*stack);
    return;
  }
  ++_counter;
  StartRoutine(HandleCharacterMovement(*hit));
}

bool Controls::PointerDownOnBoard() {
  if (!engine().input().PrimaryPointerDown() || !_lh) return false;
  GameObject* selected = nullptr;
  return !GameUtils::IsPointerOverUIObject(engine(), selected);
}

bool Controls::TakesTaps() const {
  const LevelHandler* level = _lh.Get();
  // A move whose turn is still on its way to counting it is not left.
  if (!_controlsEnabled || !level || level->Moves - _movesUncounted < 1) return false;
  // Spaced from the last accepted pick, not the last tap: a refused tap may be retried at once.
  return time().TimeSinceLevelLoad() > _lastClick + kTapSpacingSeconds;
}

void Controls::ShowRefusal(ItemContainer& stack) {
  HapticsManager::OnPickUpFailed();
  stack.ShakeRefused();
}

std::optional<SceneRaycastHit> Controls::CastTap() {
  // A camera tagged later than this component was created is picked up at the first tap.
  if (!_cam) _cam = Camera::Main(engine());
  const Camera* camera = _cam.Get();
  if (!camera) return std::nullopt;
  // Without a resource table every layer counts, as the table's own default says.
  const ResourceManager* resources = ResourceManager::Instance.Get();
  const std::uint32_t layers = resources ? resources->ItemLayer : ~0u;
  const Ray ray = camera->ScreenPointToRay(engine().input().PrimaryPointerPosition());
  return engine().physics().Raycast(ray, kTapRayDistance, layers);
}

Routine Controls::HandleCharacterMovement(SceneRaycastHit hit) { return GroupDispatch::Run(*this, hit); }

void Controls::AddNewCharactersToBlock(ItemContainer& ic, float delay) { BlockRefill(*this).Fill(ic, delay); }

// --- Pick rules ------------------------------------------------------------------------------

void Controls::SetOutlines() {
  const std::vector<ItemContainer*> stacks = engine().scenes().FindObjectsOfType<ItemContainer>();
  // Clear everything first, so a stack reached from several front-row stacks just ends up active.
  for (ItemContainer* stack : stacks)
    if (!stack->ExitGroup) stack->ClearActiveItems();

  LevelHandler* level = Level();
  if (!level) return;
  for (ItemContainer* stack : stacks) {
    if (!stack->ExitGroup) continue;
    const auto group = level->Grid().GetConnectedItemsOfSameType(stack->GetGridPos());
    if (!group) continue;
    // An empty front-row stack's group may take in exits and blocked cells: they have no stack.
    for (const GridHelpers::GridItem* item : *group)
      if (ItemContainer* member = item->ItemContainer.Get()) member->SetItemActive();
  }
  RefreshPickableLooks();
}

void Controls::RefreshPickableLooks() {
  // The tutorial may start before the level tells this component about it.
  if (!_tutorial) _tutorial = engine().scenes().FindObjectOfType<TutorialHandler>();
  const TutorialHandler* tutorial = _tutorial.Get();
  const ItemTypesEnum required = tutorial ? tutorial->GetRequiredColor() : ItemTypesEnum::None;
  for (ItemContainer* stack : engine().scenes().FindObjectsOfType<ItemContainer>()) {
    if (stack->Empty()) continue;
    const bool allowed = required == ItemTypesEnum::None || stack->GetItemType() == required;
    stack->ShowPickableLook(stack->CanPick && allowed);
  }
}

}  // namespace curbside
