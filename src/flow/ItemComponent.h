#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "board/ItemTypesEnum.h"
#include "framework/GameEvents.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenManager.h"

namespace curbside {

class Animator;
class LevelHandler;
class NavMeshAgent;
struct Material;
template <class Owner>
class FieldTable;

// One passenger: its colour and look, the walk on the navmesh to the bus or a dock slot with its
// arrival test and fail-safe, the hand-over to the bus, and its own return to the level's pool.
// Passengers are never destroyed during a level; they go back to the pool and come out again.
// The object carries its NavMeshAgent (built in code: add the agent first, it is looked up when
// this component is created) and may carry an Animator and renderers anywhere below it.
class ItemComponent : public Component {
 public:
  static constexpr float kArrivalSquaredDistance = 0.075f;  // [Units: world units squared]
  static constexpr float kStartDelaySeconds = 0.001f;      // from the request to the agent start
  static constexpr float kDropSeconds = 0.1f;              // fall to height 0 before a bus walk
  static constexpr float kFailSafeTweenSeconds = 0.3f;     // straight move that ends a stuck walk
  static constexpr float kDockSettleSeconds = 0.1f;        // onto the dock point after arrival
  static constexpr float kBusWalkRadius = 0.05f;           // [Units: world units]
  static constexpr float kParkedRadius = 0.01f;            // after a dock walk or the fail-safe
  static constexpr float kNoBusRecycleSeconds = 1.0f;      // no bus at the stop: back in the pool

  ItemTypesEnum ItemType = ItemTypesEnum::None;  // None: not coloured yet
  bool UseWalkAnim = true;                       // the walk drives the animator's "Walk" flag
  bool Moving = false;                           // from the start of a walk until arrival

  static void Describe(FieldTable<ItemComponent>& t);
  // The running number of passenger names (Item_0, Item_1, ...); reset once at game start and
  // counting on across every level played after that.
  static void ResetStatics();
  static std::int32_t Number();

  bool IsGoingToBus() const { return _goingToBus; }
  bool IsGoingToDock() const { return _goingToDock; }
  bool IsInBus() const { return _inBus; }
  bool IsDestroying() const { return _destroying; }
  void SetDestroying(bool destroying) { _destroying = destroying; }
  // The level that pools this passenger, for one made outside the level's objects.
  void SetLevelHandler(LevelHandler* handler);
  // The fail-safe has fired during the current walk (re-armed when a walk starts).
  bool FailSafeFired() const { return _failSafeActive; }
  // Seconds left before the current walk's fail-safe; meaningful while Moving.
  float FailSafeTimer() const { return _failSafeTimer; }
  glm::vec3 Target() const { return _target; }
  // Non-owning; null when the object has none.
  NavMeshAgent* Agent() const;
  Animator* GetAnimator() const;

  // The colour's active material on a front-row stack, its normal one elsewhere. An uncoloured
  // passenger or a colour missing from the resource table logs an error and keeps its look.
  void SetActiveMaterial();
  void ForceNormalMaterial();
  void ForceActiveMaterial();
  // On every skinned-mesh renderer (first slot) and mesh renderer of the object and its
  // children, inactive ones included. The material is copied.
  void SetMaterial(const Material& material);
  // Whether the passenger wears its colour's active (pickable) look.
  bool LooksActive() const { return _looksActive; }

  // Starts a walk to `destination` (world units); bus: it ends in the current bus; otherwise in
  // a dock slot (dockPoint given, the standing point) or at an exit (dockPoint null). Ignored
  // while walking, in the bus or being recycled. dockPoint is not owned; a handle is kept.
  void MoveToDestination(glm::vec3 destination, bool bus, GameObject* dockPoint);
  // Sends the passenger to the bus waiting at `stop` (world units), as MoveToDestination does,
  // except that a passenger still on its way into a dock slot turns round for the bus at once:
  // the bus takes a dock slot's passengers, walking or not.
  void HeadForBus(glm::vec3 stop);
  // The walk itself, started `delay` seconds after the request; a later request cancels it.
  Routine MoveToDestinationWithDelay(glm::vec3 destination, bool bus, Ref<GameObject> dockPoint, float delay);
  // World position of the nearest exit marker (straight line), or the passenger's own position
  // when the scenes have none.
  glm::vec3 FindClosestExit() const;
  // Back into the level handler's pool after `delay` seconds (0: the next frame), deactivated.
  // Callers set the destroying flag before they start it (DestroyCharacter does both).
  Routine PutBackToPool(float delay);
  void DestroyCharacter(float delay);
  // Clears the walk state: no parent, no walk flags, agent out of the crowd.
  void Reset();

  void OnLevelInitialized(GameEvents::Levelnitialized e);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  void ApplyLook(bool active);
  void StartBusWalk(glm::vec3 destination);
  void StartDockWalk(glm::vec3 destination, Ref<GameObject> dockPoint);
  void StartAgentAfterDrop(glm::vec3 destination);
  void SendAgentTo(glm::vec3 destination);
  void ArmFailSafe();
  void FireFailSafe();
  void StopWalkAnimation();
  void Arrive();
  void ArriveAtBus();
  void ArriveElsewhere();
  void LogMissingAgent() const;
  LevelHandler* FindLevelHandler();

  static std::int32_t _number;

  Ref<NavMeshAgent> _agent;
  glm::vec3 _target{0.0f};
  Ref<GameObject> _dockPoint;
  bool _goingToBus = false;
  bool _goingToDock = false;
  float _distanceToTarget = 0.0f;
  bool _inBus = false;
  Ref<Animator> _animator;
  Ref<LevelHandler> _lh;
  bool _destroying = false;
  bool _recycled = false;
  // Seconds a walk may take before the fail-safe, beyond its straight-line length at the agent's speed.
  float _failSafeTime = 2.0f;
  float _failSafeTimer = 0.0f;
  bool _failSafeActive = false;
  bool _looksActive = false;
  std::uint32_t _walkRequest = 0;  // counts MoveToDestination requests; the newest one walks
  TweenHandle _failSafeTween;
};

}  // namespace curbside
