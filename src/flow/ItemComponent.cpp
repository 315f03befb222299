#include "flow/ItemComponent.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/geometric.hpp>
#include <limits>

#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "board/ResourceManager.h"
#include "flow/CustomerExitComponent.h"
#include "framework/MessageBusStatic.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "transport/BusComponent.h"
#include "transport/BusStopComponent.h"

namespace curbside {

namespace {

float SquaredDistance(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

}  // namespace

std::int32_t ItemComponent::_number = 0;

void ItemComponent::Describe(FieldTable<ItemComponent>& t) {
  t.Field("ItemType", &ItemComponent::ItemType).Field("UseWalkAnim", &ItemComponent::UseWalkAnim);
}

void ItemComponent::ResetStatics() { _number = 0; }

std::int32_t ItemComponent::Number() { return _number; }

NavMeshAgent* ItemComponent::Agent() const { return _agent.Get(); }

Animator* ItemComponent::GetAnimator() const { return _animator.Get(); }

// --- Lifecycle -------------------------------------------------------------------------------

void ItemComponent::OnCreated() {
  MessageBusStatic::Bus().Bind<GameEvents::Levelnitialized>(this, &ItemComponent::OnLevelInitialized);

  // The animator stays off until the passenger is shown; it must not remember a seat or a walk.
  _animator = gameObject().GetComponentInChildren<Animator>(true);
  if (Animator* animator = _animator.Get()) {
    animator->KeepStateOnDisable = false;
    animator->SetEnabled(false);
  }

  // In a stack the agent is out of the crowd; it joins only for a walk.
  _agent = gameObject().GetComponent<NavMeshAgent>();
  if (NavMeshAgent* agent = _agent.Get()) {
    agent->SetObstacleAvoidance(AgentAvoidance::None);
    agent->SetEnabled(false);
  }

  // Faces -z, the front of the board.
  transform().SetRotation(glm::angleAxis(-glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));

  gameObject().SetName("Item_" + std::to_string(_number));
  ++_number;
}

void ItemComponent::OnEnabled() {
  if (Animator* animator = _animator.Get()) {
    animator->SetEnabled(true);
    animator->SetBool("Sit", false);
    animator->SetBool("Walk", false);
  }
}

// Above a board passenger is its level; a pooled one looks the handler up when it first needs it.
// No scene-wide search here: every passenger of a board starts in the same frame.
void ItemComponent::OnStart() {
  if (!_lh) _lh = gameObject().GetComponentInParent<LevelHandler>();
}

void ItemComponent::OnDestroyed() {
  MessageBusStatic::Bus().UnBind<GameEvents::Levelnitialized>(this, &ItemComponent::OnLevelInitialized);
}

void ItemComponent::OnLevelInitialized(GameEvents::Levelnitialized) { SetActiveMaterial(); }

// --- Materials -------------------------------------------------------------------------------

void ItemComponent::SetActiveMaterial() {
  if (ItemType == ItemTypesEnum::None) {
    Debug::LogError("Character item type is NONE", this);
    return;
  }
  const ItemContainer* stack = gameObject().GetComponentInParent<ItemContainer>();
  ApplyLook(stack != nullptr && stack->ExitGroup);
}

void ItemComponent::ForceNormalMaterial() { ApplyLook(false); }

void ItemComponent::ForceActiveMaterial() { ApplyLook(true); }

void ItemComponent::ApplyLook(bool active) {
  // A colour missing from the table is logged there; the passenger keeps the look it has.
  const ResourceManager::ItemData* looks = ResourceManager::FindLiveItemOrLog(ItemType, this);
  if (!looks) return;
  SetMaterial(active ? looks->Material_Customer_Active : looks->Material_Customer);
  _looksActive = active;
  // The stack's base shows what its passengers do.
  if (ItemContainer* stack = gameObject().GetComponentInParent<ItemContainer>()) stack->RefreshBaseLook();
}

void ItemComponent::SetMaterial(const Material& material) {
  // Pooled passengers are coloured while inactive, so hidden renderers count too.
  for (SkinnedMeshRenderer* renderer : gameObject().GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
    if (renderer->Materials.empty()) renderer->Materials.resize(1);
    renderer->Materials.front() = material;
  }
  for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(true)) renderer->material = material;
}

// --- The walk --------------------------------------------------------------------------------

void ItemComponent::MoveToDestination(glm::vec3 destination, bool bus, GameObject* dockPoint) {
  if (Moving || _inBus || _destroying) return;
  if (UseWalkAnim) {
    if (Animator* animator = _animator.Get()) {
      animator->SetEnabled(true);
      animator->SetBool("Walk", true);
    }
  }
  _goingToBus = bus;
  ++_walkRequest;
  StartRoutine(MoveToDestinationWithDelay(destination, bus, Ref<GameObject>(dockPoint), kStartDelaySeconds));
}

void ItemComponent::HeadForBus(glm::vec3 stop) {
  // Any walk into the slot, whether its standing point still exists or not: a later group of the
  // colour re-lays the slot's points, and a walker whose point went with them is still the slot's.
  if (Moving && _goingToDock) {
    // Ends the dock walk where it is; the agent stays on and is given the stop instead.
    _failSafeTween.Kill();
    Moving = false;
    _goingToDock = false;
    _dockPoint = nullptr;
  }
  MoveToDestination(stop, true, nullptr);
}

Routine ItemComponent::MoveToDestinationWithDelay(glm::vec3 destination, bool bus, Ref<GameObject> dockPoint,
                                                  float delay) {
  const std::uint32_t request = _walkRequest;
  co_await WaitSeconds{delay};
  // A dock walk that had not set off yet when the passenger was sent to the bus.
  if (request != _walkRequest) co_return;
  _target = destination;
  if (bus) {
    StartBusWalk(destination);
  } else {
    StartDockWalk(destination, dockPoint);
  }
}

void ItemComponent::StartBusWalk(glm::vec3 destination) {
  _goingToDock = false;
  _dockPoint = nullptr;

  // Passengers stand on their stack; they step down to the floor before they set off.
  if (transform().Position().y > 0.0f) {
    Ref<ItemComponent> self = this;
    engine().tweens().MoveAxis(gameObject(), Axis::Y, 0.0f, kDropSeconds).OnComplete([self, destination] {
      if (ItemComponent* item = self.Get()) item->StartAgentAfterDrop(destination);
    });
    return;
  }

  Moving = true;
  NavMeshAgent* agent = _agent.Get();
  if (!agent) {
    LogMissingAgent();  // Moving stays set: the fail-safe or a reset ends this walk
    return;
  }
  ArmFailSafe();
  agent->SetEnabled(true);
  agent->SetRadius(kBusWalkRadius);
  SendAgentTo(destination);
}

void ItemComponent::StartAgentAfterDrop(glm::vec3 destination) {
  NavMeshAgent* agent = _agent.Get();
  if (!agent) {
    LogMissingAgent();
    return;
  }
  ArmFailSafe();
  agent->SetRadius(kBusWalkRadius);
  Moving = true;
  agent->SetEnabled(true);
  SendAgentTo(destination);
}

void ItemComponent::StartDockWalk(glm::vec3 destination, Ref<GameObject> dockPoint) {
  _goingToDock = true;
  Moving = true;
  ArmFailSafe();
  _dockPoint = dockPoint;
  // Arrival is measured at the height the passenger walks at, not the dock point's.
  _target.y = transform().Position().y;
  NavMeshAgent* agent = _agent.Get();
  if (!agent) return;  // nothing walks it; the fail-safe carries it there
  if (!agent->Enabled()) agent->SetEnabled(true);
  SendAgentTo(destination);
}

void ItemComponent::SendAgentTo(glm::vec3 destination) {
  NavMeshAgent* agent = _agent.Get();
  // A destination off the mesh is refused; the fail-safe then finishes the walk.
  agent->SetDestination(destination);
  agent->SetObstacleAvoidance(AgentAvoidance::HighQuality);
}

void ItemComponent::ArmFailSafe() {
  // The fail-safe is for walks that get stuck, not for long ones: from the back of a deep column
  // the stop is more than 2 s away at the agent's speed. So a walk may take its straight-line
  // length at that speed, and _failSafeTime on top.
  float walkSeconds = 0.0f;
  if (const NavMeshAgent* agent = _agent.Get(); agent && agent->Speed > 0.0f) {
    const glm::vec3 here = transform().Position();
    walkSeconds = glm::distance(glm::vec2(here.x, here.z), glm::vec2(_target.x, _target.z)) / agent->Speed;
  }
  _failSafeTimer = _failSafeTime + walkSeconds;
  // Re-armed with its timer: every walk gets its own fail-safe, not just the first of the
  // object's life (a pooled passenger that got stuck once would otherwise hang on a later walk).
  _failSafeActive = false;
}

void ItemComponent::LogMissingAgent() const {
  Debug::Log(fmt::format("Already in bus?! 1, {}, {}", _inBus ? "True" : "False", gameObject().Name()), this);
}

// --- Frame tick ------------------------------------------------------------------------------

void ItemComponent::OnTick() {
  if (_inBus || _destroying || !Moving) return;

  // Fail-safe: a walk that takes too long is finished by a straight move to its target.
  _failSafeTimer -= time().DeltaTime();
  if (_failSafeTimer <= 0.0f && !_failSafeActive) FireFailSafe();

  // Arrival test in all three axes.
  _distanceToTarget = SquaredDistance(transform().Position(), _target);
  if (_distanceToTarget < kArrivalSquaredDistance) Arrive();
}

void ItemComponent::FireFailSafe() {
  Debug::Log("Fail safe", this);
  _failSafeActive = true;
  if (NavMeshAgent* agent = _agent.Get()) {
    agent->SetRadius(kParkedRadius);
    agent->SetEnabled(false);
  }
  _failSafeTween = engine().tweens().MovePosition(gameObject(), _target, kFailSafeTweenSeconds);
  StopWalkAnimation();
}

void ItemComponent::StopWalkAnimation() {
  if (!UseWalkAnim) return;
  if (Animator* animator = _animator.Get()) {
    animator->SetEnabled(true);
    animator->SetBool("Walk", false);
  }
}

void ItemComponent::Arrive() {
  // The fail-safe move may still be running; the seat or dock tween takes over from here.
  _failSafeTween.Kill();
  StopWalkAnimation();
  if (_goingToBus) {
    ArriveAtBus();
  } else {
    ArriveElsewhere();
  }
}

void ItemComponent::ArriveAtBus() {
  _inBus = true;
  _goingToBus = false;
  Moving = false;
  if (NavMeshAgent* agent = _agent.Get()) agent->SetEnabled(false);

  BusStopComponent* stop = BusStopComponent::Instance();
  if (BusComponent* bus = stop ? stop->CurrentBus() : nullptr) {
    bus->IncreaseCount(*this);
    return;
  }

  // The bus left under its nose: walk off towards an exit and return to the pool meanwhile.
  Debug::LogWarning("No current bus available! -> closest exit", this);
  _destroying = true;
  StartRoutine(PutBackToPool(kNoBusRecycleSeconds));
  if (NavMeshAgent* agent = _agent.Get()) {
    agent->SetEnabled(true);
    agent->SetDestination(FindClosestExit());
    agent->SetStopped(false);
  }
}

void ItemComponent::ArriveElsewhere() {
  Moving = false;
  if (NavMeshAgent* agent = _agent.Get()) {
    agent->SetEnabled(false);
    agent->SetRadius(kParkedRadius);
  }
  _goingToDock = false;
  if (GameObject* dockPoint = _dockPoint.Get()) {
    engine().tweens().MovePosition(gameObject(), dockPoint->transform().Position(), kDockSettleSeconds);
  }
}

glm::vec3 ItemComponent::FindClosestExit() const {
  const glm::vec3 here = transform().Position();
  glm::vec3 closest = here;
  float best = std::numeric_limits<float>::infinity();
  for (const CustomerExitComponent* exit : engine().scenes().FindObjectsOfType<CustomerExitComponent>()) {
    const glm::vec3 there = exit->transform().Position();
    const float d = SquaredDistance(here, there);
    if (d < best) {
      best = d;
      closest = there;
    }
  }
  return closest;
}

// --- Recycling -------------------------------------------------------------------------------

Routine ItemComponent::PutBackToPool(float delay) {
  Reset();
  if (delay > 0.0f) _recycled = true;

  co_await WaitSeconds{delay};

  _destroying = false;
  transform().SetForward(glm::vec3(0.0f, 0.0f, -1.0f));
  gameObject().SetActive(false);
  if (LevelHandler* lh = FindLevelHandler()) {
    lh->CharacterPool.emplace_back(&gameObject());
  } else {
    Debug::LogError(fmt::format("No level handler to take {} back into the pool", gameObject().Name()), this);
  }
}

void ItemComponent::DestroyCharacter(float delay) {
  _destroying = true;
  StartRoutine(PutBackToPool(delay));
}

void ItemComponent::Reset() {
  gameObject().SetParent(nullptr, true);
  if (Animator* animator = _animator.Get(); animator && gameObject().ActiveInHierarchy() && animator->Enabled()) {
    animator->SetBool("Sit", false);
    animator->SetBool("Walk", false);
  }
  _dockPoint = nullptr;
  _goingToBus = false;
  _goingToDock = false;
  _inBus = false;
  Moving = false;
  _destroying = false;
  if (NavMeshAgent* agent = _agent.Get()) {
    agent->SetObstacleAvoidance(AgentAvoidance::None);
    agent->SetEnabled(false);
  }
}

void ItemComponent::SetLevelHandler(LevelHandler* handler) { _lh = handler; }

LevelHandler* ItemComponent::FindLevelHandler() {
  // A passenger recycled before its first tick has not looked the handler up yet.
  if (!_lh) _lh = engine().scenes().FindObjectOfType<LevelHandler>();
  return _lh.Get();
}

}  // namespace curbside
