#include "transport/BusComponent.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "board/LevelHandler.h"
#include "board/ResourceManager.h"
#include "flow/Controls.h"
#include "flow/ItemComponent.h"
#include "framework/GameEvents.h"
#include "framework/MessageBusStatic.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "presentation/HapticsManager.h"
#include "presentation/SoundManager.h"
#include "transport/BusSeatComponent.h"
#include "transport/BusStopComponent.h"
#include "transport/DockComponent.h"

namespace curbside {

namespace {
constexpr std::int32_t kColourSlot = 1;  // the skinned body's colour slot
constexpr std::int32_t kBulgeShape = 0;
}  // namespace

void BusComponent::Describe(FieldTable<BusComponent>& t) {
  t.Field("MinimumCapacity", &BusComponent::MinimumCapacity)
      .Field("BlendPerExtraCustomer", &BusComponent::BlendPerExtraCustomer)
      .Field("MeshRenderers", &BusComponent::MeshRenderers)
      .Field("SkinnedMeshRenderers", &BusComponent::SkinnedMeshRenderers)
      .Field("ExtraSeatRandomOffset", &BusComponent::ExtraSeatRandomOffset)
      .Field("ExtraSeats", &BusComponent::ExtraSeats)
      .Field("PitchIncrease", &BusComponent::PitchIncrease)
      .Field("PitchMax", &BusComponent::PitchMax)
      .Field("SoundDelay", &BusComponent::SoundDelay);
}

void BusComponent::OnCreated() {
  _audio = gameObject().GetComponent<AudioSource>();
  if (_audio) _originalPitch = _audio->Pitch;

  // Seats fill from the largest world x (the front of the bus) backwards.
  for (BusSeatComponent* seat : gameObject().GetComponentsInChildren<BusSeatComponent>()) _seats.push_back(seat);
  std::stable_sort(_seats.begin(), _seats.end(), [](const Ref<BusSeatComponent>& a, const Ref<BusSeatComponent>& b) {
    return a->transform().Position().x > b->transform().Position().x;
  });

  _controls = engine().scenes().FindObjectOfType<Controls>();
}

void BusComponent::OnStart() {
  _lh = engine().scenes().FindObjectOfType<LevelHandler>();
  GoToBusStop();

  // Standing spots are handed out nearest first, measured from where the bus is now.
  const glm::vec3 from = transform().Position();
  auto distance = [from](const Ref<GameObject>& spot) {
    return spot ? glm::distance(from, spot->transform().Position()) : std::numeric_limits<float>::infinity();
  };
  std::stable_sort(ExtraSeats.begin(), ExtraSeats.end(),
                   [&](const Ref<GameObject>& a, const Ref<GameObject>& b) { return distance(a) < distance(b); });
}

void BusComponent::SetType(ItemTypesEnum type) {
  _itemType = type;
  // Buses wear the passengers' plain material of their colour; the table's bus material is unused.
  if (const auto* data = ResourceManager::FindLiveItemOrLog(type, this)) Colour(data->Material_Customer);
}

void BusComponent::Colour(const Material& material) {
  for (const auto& renderer : MeshRenderers)
    if (renderer) renderer->material = material;
  for (const auto& renderer : SkinnedMeshRenderers) {
    if (!renderer) continue;
    std::vector<Material> materials = renderer->Materials;
    if (materials.size() > static_cast<std::size_t>(kColourSlot)) materials[kColourSlot] = material;
    renderer->Materials = std::move(materials);
    renderer->SetBlendShapeWeight(kBulgeShape, 0.0f);
  }
}

void BusComponent::GoToBusStop() {
  BusStopComponent* stop = engine().scenes().FindObjectOfType<BusStopComponent>();
  if (_controls) _controls->SetControlsEnabled(false);
  if (!stop) {
    // Nowhere to drive to: park where the bus is.
    ArriveAtStop();
    return;
  }
  Ref<BusComponent> self = this;
  engine()
      .tweens()
      .MovePosition(gameObject(), stop->transform().Position(), kArrivalSeconds)
      .SetEase(Ease::OutCubic)
      .OnComplete([self] {
        if (self) self->ArriveAtStop();
      });
}

void BusComponent::ArriveAtStop() {
  if (_controls) _controls->SetControlsEnabled(true);
  DockComponent* dock = DockComponent::Instance();
  if (!dock) return;
  // Index loop: the dock's records are stable, and the call frees the slot it empties.
  auto& slots = dock->GetDockItems();
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].ItemType == _itemType) dock->MoveCharactersToBusStop(slots[i]);
}

void BusComponent::IncreaseCount(ItemComponent& item) {
  AssignSeat(item);
  ++_currentCount;
  // Every passenger at or past capacity starts a run; the runs after the first only refresh the countdown.
  if (ReadyToLeave()) StartRoutine(DriveAway());
}

void BusComponent::AssignSeat(ItemComponent& item) {
  Ref<SkinnedMeshRenderer> smr;
  bool isSitting = false;
  bool extra = false;
  glm::vec3 target;

  if (_seatIndex < static_cast<std::int32_t>(_seats.size())) {
    isSitting = true;
    const Ref<BusSeatComponent>& seat = _seats[static_cast<std::size_t>(_seatIndex)];
    target = seat ? seat->transform().Position() : transform().Position();
    ++_seatIndex;
  } else {
    target = NextStandingSpot();
    if (!SkinnedMeshRenderers.empty()) {
      smr = SkinnedMeshRenderers.front();
      if (_busBlendWeight < kMaxBlendWeight) _busBlendWeight += BlendPerExtraCustomer;
    }
    extra = true;
  }

  PlayAudio(extra);
  item.gameObject().SetParent(&gameObject(), true);
  WalkIn(item, target, smr, isSitting);
}

glm::vec3 BusComponent::NextStandingSpot() {
  // Past the last spot the nearest ones are used again.
  if (_extraSeatIndex >= static_cast<std::int32_t>(ExtraSeats.size())) _extraSeatIndex = 0;
  // Only decoration: drawn apart from the rules' draws (x first, then z, for replays).
  Random& decoration = Random::Decoration();
  const float dx = decoration.Range(-ExtraSeatRandomOffset, ExtraSeatRandomOffset);
  const float dz = decoration.Range(-ExtraSeatRandomOffset, ExtraSeatRandomOffset);
  glm::vec3 p = transform().Position();  // a template without spots crowds the bus's origin
  if (!ExtraSeats.empty()) {
    if (const auto& spot = ExtraSeats[static_cast<std::size_t>(_extraSeatIndex)]) p = spot->transform().Position();
    ++_extraSeatIndex;
  }
  return {p.x + dx, p.y, p.z + dz};
}

void BusComponent::WalkIn(ItemComponent& item, glm::vec3 target, Ref<SkinnedMeshRenderer> smr, bool isSitting) {
  Ref<BusComponent> self = this;
  Ref<ItemComponent> passenger = &item;
  engine()
      .tweens()
      .MovePosition(item.gameObject(), target, kWalkInSeconds)
      .SetEase(Ease::OutQuad)
      .OnComplete([self, passenger, smr, isSitting] {
        // The bulge shows once the standing passenger is in, not when it was counted.
        if (smr && self) self->SetBusBlendWeight();
        if (!isSitting || !passenger) return;
        if (Animator* animator = passenger->GetAnimator()) {
          animator->SetEnabled(true);
          animator->SetBool("Sit", true);
        }
      });
  const glm::quat facing(glm::vec3(0.0f, glm::radians(90.0f), 0.0f));
  engine().tweens().Rotate(item.gameObject(), facing, kWalkInSeconds);
}

void BusComponent::SetBusBlendWeight() {
  if (SkinnedMeshRenderers.empty()) return;
  if (SkinnedMeshRenderer* body = SkinnedMeshRenderers.front().Get()) body->SetBlendShapeWeight(kBulgeShape, _busBlendWeight);
}

void BusComponent::PlayAudio(bool extra) {
  SoundManager* sound = SoundManager::Instance();
  // Sound switched off silences the haptic of boarding as well.
  if (sound && sound->IsDisabled()) return;

  if (extra)
    HapticsManager::OnItemPickUp();
  else
    HapticsManager::OnFingerDown();

  if (!sound || !_audio) return;
  const auto clip = sound->ItemDrop.Resolve(engine().audio());
  if (!clip) return;
  const float now = time().TimeSinceLevelLoad();
  if (now < _lastSound + SoundDelay) return;
  _lastSound = now;
  // Each passenger already aboard raises the pitch a step.
  _audio->Pitch = std::min(PitchMax, PitchIncrease * static_cast<float>(_currentCount) + _originalPitch);
  _audio->PlayOneShot(*clip);
}

Routine BusComponent::DriveAway() {
  // Countdown, refreshed by every later start.
  _timer = kCountdownSeconds;
  if (_drivingAway) co_return;
  _drivingAway = true;
  while (_timer > 0.0f) {
    _timer -= time().DeltaTime();
    co_await NextFrame{};
  }

  // Wait for passengers of this colour still on their way, and for the groups that turns sent
  // here meanwhile: a group picked for this bus boards it. failSafe loses only one frame's delta
  // per poll, so the wait lasts well over kLateWaitSeconds; that is the game's tuning. It starts
  // again when a new group sets off, so only walkers that never arrive are left behind.
  std::vector<Ref<ItemComponent>> guys = PassengersOnTheirWay();
  float failSafe = kLateWaitSeconds;
  while (!guys.empty() || _groupsAwaited > 0) {
    std::erase_if(guys, [this](const Ref<ItemComponent>& g) {
      return !g || g->ItemType != _itemType || !g->IsGoingToBus();
    });
    failSafe -= time().DeltaTime();
    if (failSafe <= 0.0f) break;
    co_await WaitSeconds{kLatePollSeconds};
    if (JoinNewcomers(guys)) failSafe = kLateWaitSeconds;
  }

  Depart();
}

std::vector<Ref<ItemComponent>> BusComponent::PassengersOnTheirWay() const {
  std::vector<Ref<ItemComponent>> heading;
  for (ItemComponent* item : engine().scenes().FindObjectsOfType<ItemComponent>())
    if (item->ItemType == _itemType && item->IsGoingToBus()) heading.push_back(item);
  return heading;
}

bool BusComponent::JoinNewcomers(std::vector<Ref<ItemComponent>>& guys) const {
  const std::size_t known = guys.size();
  const auto knownEnd = guys.begin() + static_cast<std::ptrdiff_t>(known);
  std::vector<Ref<ItemComponent>> newcomers;
  for (Ref<ItemComponent>& g : PassengersOnTheirWay())
    if (std::find(guys.begin(), knownEnd, g) == knownEnd) newcomers.push_back(std::move(g));
  guys.insert(guys.end(), newcomers.begin(), newcomers.end());
  return !newcomers.empty();
}

void BusComponent::Depart() {
  if (_controls) _controls->SetControlsEnabled(false);
  // From now on arriving passengers find no bus.
  if (BusStopComponent* stop = BusStopComponent::Instance()) stop->BusLeft();
  HapticsManager::OnMatchDestroy();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMatchSound();
  Rear();
  Ref<BusComponent> self = this;
  engine()
      .tweens()
      .MoveAxis(gameObject(), Axis::X, transform().Position().x + kDepartureDistance, kDepartureSeconds)
      .SetEase(Ease::InCubic)
      .OnComplete([self] {
        if (self) self->FinishDeparture();
      });
}

void BusComponent::Rear() {
  // Nose up (+x lifts towards +y), then back down while it drives off.
  const glm::quat level = transform().Rotation();
  const glm::quat reared = glm::angleAxis(glm::radians(kDepartureRearDegrees), glm::vec3(0, 0, 1)) * level;
  Ref<BusComponent> self = this;
  engine().tweens().Rotate(gameObject(), reared, kDepartureRearSeconds).SetEase(Ease::OutQuad).OnComplete([self, level] {
    if (self) self->engine().tweens().Rotate(self->gameObject(), level, kDepartureSeconds - kDepartureRearSeconds);
  });
}

void BusComponent::FinishDeparture() {
  if (_lh) _lh->UpdateObjective(_currentCount);
  if (_controls) _controls->SetControlsEnabled(true);
  // The passengers are still aboard here, so the next bus's colour counts them.
  if (BusStopComponent* stop = BusStopComponent::Instance()) stop->SpawnNewBus();
  ReleasePassengers();
  MessageBusStatic::Bus().Send(GameEvents::BusLeft{});
  scene().Destroy(&gameObject());
}

void BusComponent::ReleasePassengers() {
  // A snapshot: detaching changes the hierarchy being searched.
  for (ItemComponent* item : gameObject().GetComponentsInChildren<ItemComponent>()) {
    item->gameObject().SetParent(nullptr, true);
    if (Animator* animator = item->GetAnimator()) animator->SetBool("Sit", false);
    item->DestroyCharacter(kReleaseSeconds);
  }
}

}  // namespace curbside
