/*
 * Runs the bus through its stay at the stop and checks each stage: the drive in, boarding, the
 * countdown, the wait for late passengers and the drive out. Each test builds its own BusTestScene
 * and moves time on by counted frames of 1/60 s, so the frame numbers are themselves part of what
 * is checked. Passengers are boarded through the scene or handed to IncreaseCount(), and the
 * outcome is read from transforms, the stop's current bus and the recorded sounds and haptics. The
 * countdown starts when the eighth passenger fills the seats, so frame counts after that point
 * depend on when the last passenger was counted.
 */
#include "transport/BusComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/GameEvents.h"
#include "framework/MessageBusStatic.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "transport/BusTestScene.h"

namespace curbside {
namespace {

using testing::BusTestScene;

constexpr ItemTypesEnum kBlue = ItemTypesEnum::Color2_Blue;
// Seats by world x, largest first; equal x keep template order.
constexpr int kSeatOrder[BusTestScene::kSeats] = {2, 6, 1, 4, 3, 7, 0, 5};
// Standing spots by distance from the bus when it starts its drive, nearest first.
constexpr int kSpotOrder[BusTestScene::kSpots] = {1, 0, 2};

// Template seats 0 to 3 are on the +z side and 4 to 7 on the -z side. The first passenger gets
// seat 2 (z +0.5), the second seat 6 (z -0.5). The offset is added unrotated, so this holds only
// while the bus stands level at the stop.
glm::vec3 SeatAtStop(int templateIndex) {
  return BusTestScene::kStop + glm::vec3(BusTestScene::kSeatX[templateIndex], 0.5f, templateIndex < 4 ? 0.5f : -0.5f);
}
glm::vec3 SpotAtStop(int templateIndex) { return BusTestScene::kStop + BusTestScene::kSpotLocal[templateIndex]; }

void ExpectAt(const ItemComponent& item, glm::vec3 expected, const std::string& what) {
  const glm::vec3 p = item.transform().Position();
  EXPECT_NEAR(p.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(p.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(p.z, expected.z, 1e-4f) << what;
}
// Standing passengers land within the jitter square around their spot, at the spot's height.
void ExpectStandingAt(const ItemComponent& item, glm::vec3 spot, const std::string& what) {
  // The jitter is at most 0.25 on x and on z separately, so a corner of the square is allowed; the
  // extra 1e-5 absorbs float rounding.
  const glm::vec3 p = item.transform().Position();
  EXPECT_LE(std::abs(p.x - spot.x), 0.25f + 1e-5f) << what;
  EXPECT_LE(std::abs(p.z - spot.z), 0.25f + 1e-5f) << what;
  EXPECT_NEAR(p.y, spot.y, 1e-4f) << what;
}
bool Sits(const ItemComponent& item) { return item.GetAnimator()->GetBool("Sit"); }
// The weight the mesh shows now. BusBlendWeight() is the counted value and runs ahead of it until
// the passenger's walk-in ends.
float Bulge(const BusComponent& bus) { return bus.SkinnedMeshRenderers.front()->GetBlendShapeWeight(0); }

std::vector<float> DropPitches(const AudioBackend& audio) {
  std::vector<float> pitches;
  // Other clips are played too, such as MatchMade on departure, so only the boarding sound is
  // picked out.
  for (const auto& record : audio.Played())
    if (record.clip == "ItemDrop") pitches.push_back(record.pitch);
  return pitches;
}
std::vector<HapticPreset> Requested(const HeadlessHaptics& haptics) {
  std::vector<HapticPreset> presets;
  // Tests clear the record before the part they check, so that what happened during setup is not
  // compared.
  for (const auto& record : haptics.Requests()) presets.push_back(record.requested);
  return presets;
}

TEST(BusComponentTest, SetTypeWearsThePassengersPlainMaterialAndClearsTheBulge) {
  BusTestScene s;
  BusComponent* bus = s.SpawnBus(ItemTypesEnum::Color3_Yellow);

  EXPECT_EQ(bus->ItemType(), ItemTypesEnum::Color3_Yellow);
  // Material indices count from zero, so colour 3 wears material 2.
  EXPECT_EQ(bus->MeshRenderers.front()->material, BusTestScene::CustomerMaterial(2));
  const SkinnedMeshRenderer& body = *bus->SkinnedMeshRenderers.front();
  // Must stop the test on failure, because the next lines index both materials.
  ASSERT_EQ(body.Materials.size(), 2u);
  EXPECT_EQ(body.Materials[0].Name, "Trim");
  EXPECT_EQ(body.Materials[1], BusTestScene::CustomerMaterial(2));
  EXPECT_EQ(body.GetBlendShapeWeight(0), 0.0f);  // the template has 30
}

TEST(BusComponentTest, ColourMissingFromTheResourceTableLogsAndKeepsTheLook) {
  BusTestScene s;
  // Leaves records for the first two colours only, so the fourth has none to find.
  s.resources->ItemList.resize(2);
  BusComponent* bus = s.SpawnBus(ItemTypesEnum::Color4_Red);

  // The type is taken even though the look cannot be; only the materials stay as they were.
  EXPECT_EQ(bus->ItemType(), ItemTypesEnum::Color4_Red);
  EXPECT_TRUE(s.h.log->Contains("No resource record for colour Color4_Red"));
  EXPECT_EQ(bus->MeshRenderers.front()->material, Material{});
  EXPECT_EQ(bus->SkinnedMeshRenderers.front()->Materials[1].Name, "Paint");
}

TEST(BusComponentTest, ArrivalTakesItsDriveWithTapsOffThenCallsEveryDockSlotOfItsColour) {
  BusTestScene s;
  s.DockSlot(kBlue, 3);
  s.DockSlot(ItemTypesEnum::Color1_Pink, 2);
  s.DockSlot(kBlue, 1);
  // Copied before the bus arrives, because the call empties the slot's own list.
  std::vector<Ref<ItemComponent>> blueWaiting(s.dock->GetDockItems()[0].Characters);
  // Switched on first, so that finding the controls off below can only come from the arrival.
  s.controls->SetControlsEnabled(true);

  BusComponent* bus = s.SpawnBus(kBlue);
  EXPECT_EQ(bus->transform().Position(), BusTestScene::kSpawn);
  s.h.Frames(17);  // started in the first, 0.275 s ends in the 18th
  EXPECT_FALSE(s.controls->ControlsEnabled());
  EXPECT_LT(bus->transform().Position().x, BusTestScene::kStop.x);
  EXPECT_FALSE(s.dock->GetDockItems()[0].Free);

  s.h.Frames(1);
  EXPECT_TRUE(s.controls->ControlsEnabled());
  // Compared exactly: the drive must end on the stop itself, since the seat and spot positions are
  // measured from there.
  EXPECT_EQ(bus->transform().Position(), BusTestScene::kStop);
  // Slots 0 and 2 are the blue ones. The pink slot lies between them, so the call must pass over a
  // slot of another colour and carry on.
  for (int i : {0, 2}) {
    const auto& slot = s.dock->GetDockItems()[static_cast<std::size_t>(i)];
    EXPECT_TRUE(slot.Free) << i;
    EXPECT_EQ(slot.ItemType, ItemTypesEnum::None) << i;
    EXPECT_TRUE(slot.Characters.empty()) << i;
  }
  for (const auto& passenger : blueWaiting) EXPECT_TRUE(passenger->IsGoingToBus());
  const auto& pink = s.dock->GetDockItems()[1];
  EXPECT_FALSE(pink.Free);
  EXPECT_EQ(pink.Characters.size(), 2u);
}

TEST(BusComponentTest, EighthPassengerTakesTheLastSeatAndNobodyStands) {
  BusTestScene s;
  BusComponent* bus = s.ParkedBus(kBlue);
  std::vector<ItemComponent*> boarded = s.Board(*bus, 7);
  // Whoever reaches the stop is taken, whatever its colour.
  ItemComponent* pink = s.Passenger(ItemTypesEnum::Color1_Pink);
  // Counted at once, before the walk-in has brought the passenger to its seat.
  bus->IncreaseCount(*pink);
  boarded.push_back(pink);
  s.h.Frames(6);  // the 0.1 s walk-in

  EXPECT_EQ(bus->CurrentCharacters(), 8);
  EXPECT_TRUE(bus->ReadyToLeave());
  // Six frames are well inside the 20-frame countdown, so this is already true while the bus still
  // stands at the stop.
  EXPECT_TRUE(bus->IsDrivingAway());
  for (int i = 0; i < BusTestScene::kSeats; ++i) {
    ExpectAt(*boarded[i], SeatAtStop(kSeatOrder[i]), "passenger " + std::to_string(i));
    EXPECT_EQ(boarded[i]->gameObject().Parent(), &bus->gameObject()) << i;
    EXPECT_TRUE(Sits(*boarded[i])) << i;
  }
  // The bulge grows with standing passengers only, and eight fit in the seats.
  EXPECT_EQ(bus->BusBlendWeight(), 0.0f);
  EXPECT_EQ(Bulge(*bus), 0.0f);
}

TEST(BusComponentTest, NinthPassengerStandsJitteredAtTheNearestSpotAndRestartsTheCountdown) {
  BusTestScene s;
  BusComponent* bus = s.ParkedBus(kBlue);
  s.Board(*bus, 8);  // countdown starts: on its own the bus would leave 20 frames on
  s.h.Frames(10);

  // Seeding the decoration stream and a private copy alike lets the test predict the jitter. The
  // draws must be made in the same order as the bus makes them, x before z.
  Random::Decoration().InitState(77);
  Random replay(77);
  const float dx = replay.Range(-0.25f, 0.25f);
  const float dz = replay.Range(-0.25f, 0.25f);
  const Random sharedBefore = Random::Shared();
  ItemComponent* ninth = s.Passenger(kBlue);
  bus->IncreaseCount(*ninth);
  Random shared = Random::Shared();
  // Both sides draw from copies, so the check does not advance the real stream. Equal next numbers
  // mean that boarding took nothing from it.
  EXPECT_EQ(shared.NextUInt(), Random(sharedBefore).NextUInt()) << "a standing spot drew from the shared stream";
  // Each standing passenger adds 5, counted straight away.
  EXPECT_EQ(bus->BusBlendWeight(), 5.0f);
  s.h.Frames(5);
  EXPECT_EQ(Bulge(*bus), 0.0f) << "the bulge shows when the walk-in ends";
  s.h.Frames(1);
  EXPECT_EQ(Bulge(*bus), 5.0f);
  ExpectAt(*ninth, SpotAtStop(kSpotOrder[0]) + glm::vec3(dx, 0.0f, dz), "ninth");
  EXPECT_FALSE(Sits(*ninth));

  // 5 + 1 + 14 frames. The eighth passenger's countdown was 10 frames old when the ninth came, so
  // without a restart the bus would have gone 10 frames after the ninth.
  s.h.Frames(14);  // 20 frames after the ninth
  EXPECT_EQ(s.stop->CurrentBus(), bus);
  s.h.Frames(1);
  EXPECT_EQ(s.stop->CurrentBus(), nullptr);
  EXPECT_FALSE(s.controls->ControlsEnabled());
}

TEST(BusComponentTest, StandingSpotsAreReusedFromTheNearestOnward) {
  BusTestScene s;
  BusComponent* bus = s.ParkedBus(kBlue);
  s.Board(*bus, BusTestScene::kSeats);
  // Five passengers over three spots wrap round: template spots 1, 0, 2, then 1 and 0 again.
  std::vector<ItemComponent*> standing = s.Board(*bus, 5);
  s.h.Frames(6);

  for (std::size_t i = 0; i < standing.size(); ++i)
    ExpectStandingAt(*standing[i], SpotAtStop(kSpotOrder[i % BusTestScene::kSpots]), "standing " + std::to_string(i));
}

TEST(BusComponentTest, BulgeStopsAtExactlyOneHundredAfterTwentyStandingPassengers) {
  BusTestScene s;
  BusComponent* bus = s.ParkedBus(kBlue);
  // 19 standing passengers at 5 each make 95, one step short of the limit.
  s.Board(*bus, BusTestScene::kSeats + 19);
  EXPECT_EQ(bus->BusBlendWeight(), 95.0f);
  s.Board(*bus, 1);
  EXPECT_EQ(bus->BusBlendWeight(), 100.0f);
  // Two more would make 110 if the weight were not capped.
  s.Board(*bus, 2);
  EXPECT_EQ(bus->BusBlendWeight(), 100.0f);
  s.h.Frames(6);
  EXPECT_EQ(Bulge(*bus), 100.0f);
}

TEST(BusComponentTest, BoardingSoundRisesAPitchStepPerPassengerUpToTheMaximum) {
  BusTestScene s;
  // From 1.2 in steps of 0.025 the 13th passenger reaches 1.5 exactly; the 14th would get 1.525
  // and shows the cap.
  s.SetAuthoredPitch(1.2f);
  BusComponent* bus = s.ParkedBus(kBlue);
  bus->MinimumCapacity = 100;  // stays for the whole test
  s.Haptics().ClearRequests();

  const int count = 14;
  for (int i = 0; i < count; ++i) {
    s.Board(*bus, 1);
    s.h.Frames(5);  // 0.083 s: past the 0.075 s spacing
  }

  const std::vector<float> pitches = DropPitches(s.Audio());
  ASSERT_EQ(pitches.size(), static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n)
    EXPECT_FLOAT_EQ(pitches[n], std::min(1.5f, 1.2f + 0.025f * static_cast<float>(n))) << n;
  EXPECT_FLOAT_EQ(pitches.back(), 1.5f);
  // The first eight take seats and give Selection; the resize fills the remaining six, who stand,
  // with LightImpact.
  std::vector<HapticPreset> expected(BusTestScene::kSeats, HapticPreset::Selection);
  expected.resize(count, HapticPreset::LightImpact);
  EXPECT_EQ(Requested(s.Haptics()), expected);
}

TEST(BusComponentTest, PassengerWithinTheSoundSpacingGetsItsHapticButNoSound) {
  BusTestScene s;
  BusComponent* bus = s.ParkedBus(kBlue);
  s.Haptics().ClearRequests();

  s.Board(*bus, 1);
  s.h.Frames(4);  // 0.067 s
  s.Board(*bus, 1);
  s.h.Frames(1);  // 0.083 s after the first sound: the skipped one did not move the spacing
  // Had the skipped passenger moved the spacing, this one would come only 0.017 s after it and be
  // silent too.
  s.Board(*bus, 1);

  const std::vector<float> pitches = DropPitches(s.Audio());
  ASSERT_EQ(pitches.size(), 2u);
  EXPECT_FLOAT_EQ(pitches[0], 1.0f);
  EXPECT_FLOAT_EQ(pitches[1], 1.05f);  // the third passenger: two counted before it
  EXPECT_EQ(Requested(s.Haptics()), std::vector<HapticPreset>(3, HapticPreset::Selection));
}

TEST(BusComponentTest, SoundSwitchedOffSilencesTheHapticToo) {
  BusTestScene s;
  BusComponent* bus = s.ParkedBus(kBlue);
  s.sound->EnableDisable(false);
  s.Haptics().ClearRequests();

  // Two more than the seats, so that both the seated and the standing haptic are covered.
  for (int i = 0; i < BusTestScene::kSeats + 2; ++i) {
    s.Board(*bus, 1);
    s.h.Frames(5);
  }
  EXPECT_TRUE(DropPitches(s.Audio()).empty());
  EXPECT_TRUE(s.Haptics().Requests().empty());
}

// Records what the departure has done by the time each of its announcements is sent.
struct DepartureProbe {
  // The probe binds its own address to a shared bus, so the destructor must unbind both handlers.
  // It also reads the scene, so it has to be declared after it and go first.
  explicit DepartureProbe(BusTestScene& scene) : s(scene) {
    MessageBusStatic::Bus().Bind<GameEvents::ObjectiveProgress>(this, &DepartureProbe::OnProgress);
    MessageBusStatic::Bus().Bind<GameEvents::BusLeft>(this, &DepartureProbe::OnBusLeft);
  }
  ~DepartureProbe() {
    MessageBusStatic::Bus().UnBind<GameEvents::ObjectiveProgress>(this, &DepartureProbe::OnProgress);
    MessageBusStatic::Bus().UnBind<GameEvents::BusLeft>(this, &DepartureProbe::OnBusLeft);
  }
  void OnProgress(GameEvents::ObjectiveProgress) {
    events.push_back("ObjectiveProgress");
    objectiveAtProgress = s.lh->ObjectiveCounter;
    busesAtProgress = s.Buses().size();
    // With one bus in the scene, that bus is the departing one; once the next has spawned, the
    // front of the list need not be.
    if (busesAtProgress == 1) departedX = s.Buses().front()->transform().Position().x;
  }
  void OnBusLeft(GameEvents::BusLeft) {
    events.push_back("BusLeft");
    nextBus = s.stop->CurrentBus();
    busesAtBusLeft = s.Buses().size();
  }

  BusTestScene& s;
  std::vector<std::string> events;
  // Starts at -1 because 0 is a value the counter can really have.
  std::int32_t objectiveAtProgress = -1;
  std::size_t busesAtProgress = 0;
  std::size_t busesAtBusLeft = 0;
  float departedX = 0.0f;
  Ref<BusComponent> nextBus;
};

TEST(BusComponentTest, DepartureCountsTheWholeBusBeforeTheNextBusAndAnnouncesItsLeavingLast) {
  BusTestScene s;
  // A Ref rather than a raw pointer, because the bus destroys itself during the test and the Ref
  // then tests false.
  Ref<BusComponent> bus = s.ParkedBus(kBlue);
  std::vector<ItemComponent*> boarded = s.Board(*bus, BusTestScene::kSeats + 1);
  DepartureProbe probe(s);
  s.Haptics().ClearRequests();

  s.h.Frames(20);  // the ninth, counted right after the eighth, restarted the countdown
  EXPECT_EQ(s.stop->CurrentBus(), bus.Get());
  s.h.Frames(1);  // countdown over, nobody late: the bus pulls out
  EXPECT_EQ(s.stop->CurrentBus(), nullptr);
  EXPECT_FALSE(s.controls->ControlsEnabled());
  EXPECT_EQ(Requested(s.Haptics()), std::vector<HapticPreset>{HapticPreset::HeavyImpact});
  s.h.Frames(23);  // the 0.4 s drive ends in the 24th frame
  // Nothing is announced or counted during the drive; it all happens in the frame that ends it.
  EXPECT_TRUE(probe.events.empty());
  EXPECT_EQ(s.lh->ObjectiveCounter, 0);

  s.h.Frames(1);
  EXPECT_EQ(probe.events, (std::vector<std::string>{"ObjectiveProgress", "BusLeft"}));
  EXPECT_EQ(probe.objectiveAtProgress, BusTestScene::kSeats + 1);
  EXPECT_EQ(probe.busesAtProgress, 1u) << "objective first, next bus after";
  EXPECT_FLOAT_EQ(probe.departedX, BusTestScene::kStop.x + 10.0f);
  // The leaving bus is still there beside its successor when BusLeft is sent; its own destruction
  // comes after.
  EXPECT_EQ(probe.busesAtBusLeft, 2u);
  ASSERT_TRUE(probe.nextBus);
  EXPECT_NE(probe.nextBus.Get(), bus.Get());
  EXPECT_TRUE(s.controls->ControlsEnabled());
  EXPECT_FALSE(bus) << "the bus destroys itself";
  for (ItemComponent* p : boarded) {
    // Passengers outlive the bus: they are taken off it and stood up before being released.
    EXPECT_EQ(p->gameObject().Parent(), nullptr);
    EXPECT_FALSE(Sits(*p));
    EXPECT_TRUE(p->gameObject().ActiveSelf()) << "released after 0.2 s, not at once";
  }

  s.h.Seconds(0.25);
  for (ItemComponent* p : boarded) EXPECT_FALSE(p->gameObject().ActiveSelf());
}

TEST(BusComponentTest, DepartureEasesInAlongX) {
  BusTestScene s;
  Ref<BusComponent> bus = s.ParkedBus(kBlue);
  s.Board(*bus, BusTestScene::kSeats);
  s.h.Frames(20 + 12);  // half of the 0.4 s drive
  ASSERT_TRUE(bus);
  const glm::vec3 p = bus->transform().Position();
  // 0.5 cubed is 0.125, so halfway through the time the bus has covered 1.25 of its 10 units.
  EXPECT_NEAR(p.x, BusTestScene::kStop.x + 10.0f * 0.125f, 1e-3f);  // cubic ease-in at t = 0.5
  EXPECT_EQ(p.z, BusTestScene::kStop.z);
}

// Pulling away is an event: the full-bus sound, and the bus rears up on its springs.
TEST(BusComponentTest, DepartureSoundsOnceAndTheBusRearsUpAsItPullsAway) {
  BusTestScene s;
  Ref<BusComponent> bus = s.ParkedBus(kBlue);
  auto matches = [&] {
    int count = 0;
    for (const auto& record : s.h.E().audio().Backend().Played()) count += record.clip == "MatchMade";
    return count;
  };
  s.Board(*bus, BusTestScene::kSeats);
  EXPECT_EQ(matches(), 0) << "full, but not yet leaving";
  s.h.Frames(20 + 9);  // the countdown, then 0.15 s into the drive
  ASSERT_TRUE(bus);
  EXPECT_EQ(matches(), 1);
  // The bus drives along +x, so its turned x axis is its nose; the axis has unit length, which
  // makes the arcsine of its height the pitch angle.
  const glm::vec3 nose = bus->transform().Rotation() * glm::vec3(1, 0, 0);
  EXPECT_NEAR(glm::degrees(std::asin(nose.y)), BusComponent::kDepartureRearDegrees, 1.0f) << "nose up";
  EXPECT_NEAR(nose.z, 0.0f, 1e-4f) << "still heading along the road";
  // 47 frames in all, past the 44 that the countdown and the 24-frame drive take.
  s.h.Frames(18);
  EXPECT_FALSE(bus) << "gone at the end of the drive";
  EXPECT_EQ(matches(), 1);
}

TEST(BusComponentTest, LatePassengerOfItsColourHoldsTheBusOnlyUntilTheFailSafeIsSpent) {
  BusTestScene s;
  BusComponent* bus = s.ParkedBus(kBlue);
  // Heading for the bus but never arriving.
  ItemComponent* stuck = s.Passenger(kBlue, {5.0f, 0.0f, -8.0f});
  stuck->MoveToDestination(BusTestScene::kStop, true, nullptr);
  // Set after the walker is sent, so that it still counts as going to the bus yet never gets
  // there.
  stuck->SetDestroying(true);
  ASSERT_TRUE(stuck->IsGoingToBus());
  s.Board(*bus, BusTestScene::kSeats);

  // The fail-safe loses one frame's time per 0.05 s poll: about 3 s at 60 frames per second.
  s.h.Frames(20 + 174);
  // 174 frames into the wait the bus must still be held and by 183 it must be gone, which pins the
  // fail-safe to a window of nine frames.
  EXPECT_EQ(s.stop->CurrentBus(), bus);
  EXPECT_TRUE(stuck->IsGoingToBus());
  s.h.Frames(9);
  EXPECT_EQ(s.stop->CurrentBus(), nullptr);
}

TEST(BusComponentTest, GroupPickedForTheBusHoldsItsDepartureUntilItHasSetOff) {
  BusTestScene s;
  BusComponent* bus = s.ParkedBus(kBlue);
  s.Board(*bus, BusTestScene::kSeats);
  bus->AwaitGroup();  // a turn picked a group of blue; it sets off on the turn's next frame
  // Two seconds past the countdown. No passenger is walking, so the awaited group alone holds the
  // bus.
  s.h.Frames(20 + 120);
  EXPECT_EQ(s.stop->CurrentBus(), bus);

  bus->GroupSetOff();  // nobody of the group walks (say it was refilled from nothing)
  s.h.Frames(4);       // one more 0.05 s poll
  EXPECT_EQ(s.stop->CurrentBus(), nullptr);
}

TEST(BusComponentTest, PassengerSentWhileTheBusWaitsForLateOnesStartsTheFailSafeAgain) {
  BusTestScene s;
  BusComponent* bus = s.ParkedBus(kBlue);
  auto stuckWalker = [&](glm::vec3 from) {
    ItemComponent* walker = s.Passenger(kBlue, from);
    walker->MoveToDestination(BusTestScene::kStop, true, nullptr);
    walker->SetDestroying(true);  // never arrives
    return walker;
  };
  stuckWalker({5.0f, 0.0f, -8.0f});
  s.Board(*bus, BusTestScene::kSeats);
  s.h.Frames(20 + 120);  // two seconds into the wait for the late one
  stuckWalker({-5.0f, 0.0f, -8.0f});

  // 183 frames after the countdown, the point by which the bus has left in the single-walker test
  // above.
  s.h.Frames(183 - 120);  // the first one alone would have run the fail-safe out by now
  EXPECT_EQ(s.stop->CurrentBus(), bus);
  // Brings the wait to 188 frames from the second walker, five more than one full run of the
  // fail-safe needs.
  s.h.Frames(183 - 63 + 5);  // the fail-safe again, counted from the second one
  EXPECT_EQ(s.stop->CurrentBus(), nullptr) << "a walker that never arrives still lets the bus go";
}

}  // namespace
}  // namespace curbside
