#pragma once
#include <algorithm>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "board/ItemTypesEnum.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace curbside {

class AudioSource;
class BusSeatComponent;
class Controls;
class ItemComponent;
class LevelHandler;
class MeshRenderer;
class SkinnedMeshRenderer;
struct Material;
template <class T>
class FieldTable;

// A bus of one colour: drives to the stop, seats or stands every passenger that reaches the stop
// while it is the current bus, and drives away once it holds MinimumCapacity passengers.
class BusComponent : public Component {
 public:
  static constexpr float kMaxBlendWeight = 100.0f;  // the bulge stops growing here (0..100 scale)
  static constexpr float kArrivalSeconds = 0.275f;  // drive from the spawn point to the stop
  static constexpr float kCountdownSeconds = 0.33f;  // wait after the last passenger at capacity
  static constexpr float kLateWaitSeconds = 1.0f;   // budget for late passengers (see DriveAway)
  static constexpr float kLatePollSeconds = 0.05f;
  static constexpr float kDepartureDistance = 10.0f;  // world units along +x
  static constexpr float kDepartureSeconds = 0.4f;
  // Pulling away the bus rears up a little on its springs and settles as it goes.
  static constexpr float kDepartureRearDegrees = 4.0f;
  static constexpr float kDepartureRearSeconds = 0.15f;
  static constexpr float kWalkInSeconds = 0.1f;   // a passenger's tween to its seat or spot
  static constexpr float kReleaseSeconds = 0.2f;  // passengers return to the pool this long after the drive

  std::int32_t MinimumCapacity = 8;  // passengers at which the bus leaves
  float BlendPerExtraCustomer = 5.0f;  // bulge weight per standing passenger (0..100 scale)
  std::vector<Ref<MeshRenderer>> MeshRenderers;                // coloured whole
  std::vector<Ref<SkinnedMeshRenderer>> SkinnedMeshRenderers;  // slot 1 = colour, blend shape 0 = bulge
  float ExtraSeatRandomOffset = 0.25f;   // world units, half-width of the jitter on x and z
  std::vector<Ref<GameObject>> ExtraSeats;  // standing spots, used once the seats are full
  float PitchIncrease = 0.025f;  // pitch step per passenger already counted
  float PitchMax = 1.5f;
  float SoundDelay = 0.075f;  // seconds between two boarding sounds

  static void Describe(FieldTable<BusComponent>& t);

  ItemTypesEnum ItemType() const { return _itemType; }
  // Passengers counted so far, seated and standing.
  std::int32_t CurrentCharacters() const { return _currentCount; }
  // Colours the body with the passengers' plain material of `type` and clears the bulge. A colour
  // missing from the resource table logs an error and keeps the current look.
  void SetType(ItemTypesEnum type);
  // Drives to the bus stop in kArrivalSeconds with taps off, then calls the dock's slots of this colour.
  void GoToBusStop();
  // A passenger reached the stop: seat or stand it, count it, and start the departure at capacity.
  // Any colour is taken. The bus parents the passenger until it drives away.
  void IncreaseCount(ItemComponent& item);
  bool ReadyToLeave() const { return _currentCount >= MinimumCapacity; }
  // Bulge weight raised so far (0..100 scale); the renderer gets it when a walk-in ends.
  float BusBlendWeight() const { return _busBlendWeight; }
  // Set once the departure has begun; never cleared.
  bool IsDrivingAway() const { return _drivingAway; }
  // A turn has picked a group for this bus; its passengers set off on the turn's next frame.
  // Until then, and until they are in, the bus does not leave.
  void AwaitGroup() { ++_groupsAwaited; }
  void GroupSetOff() { _groupsAwaited = std::max(_groupsAwaited - 1, 0); }

 protected:
  void OnCreated() override;
  void OnStart() override;

 private:
  void Colour(const Material& material);
  void ArriveAtStop();
  void AssignSeat(ItemComponent& item);
  glm::vec3 NextStandingSpot();
  void WalkIn(ItemComponent& item, glm::vec3 target, Ref<SkinnedMeshRenderer> smr, bool isSitting);
  void SetBusBlendWeight();
  void PlayAudio(bool extra);
  Routine DriveAway();
  // Active passengers of this bus's colour walking to the stop.
  std::vector<Ref<ItemComponent>> PassengersOnTheirWay() const;
  // Adds to `guys` those on their way that it does not hold yet; true when there were any.
  bool JoinNewcomers(std::vector<Ref<ItemComponent>>& guys) const;
  void Depart();
  void Rear();
  void FinishDeparture();
  void ReleasePassengers();

  ItemTypesEnum _itemType = ItemTypesEnum::Color1_Pink;
  float _originalPitch = 1.0f;
  std::int32_t _currentCount = 0;
  bool _drivingAway = false;
  float _timer = 0.0f;
  std::vector<Ref<BusSeatComponent>> _seats;
  std::int32_t _seatIndex = 0;
  std::int32_t _extraSeatIndex = 0;
  Ref<LevelHandler> _lh;
  Ref<Controls> _controls;
  Ref<AudioSource> _audio;
  float _lastSound = 0.0f;
  float _busBlendWeight = 0.0f;
  std::int32_t _groupsAwaited = 0;
};

}  // namespace curbside
