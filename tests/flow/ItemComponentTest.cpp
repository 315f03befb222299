/*
 * Pins down how a passenger is named, turned, coloured, dropped, parked and recycled, and when it
 * accepts, ends or refuses a walk. A test builds its scene through the fixture, asks something of
 * an ItemComponent, advances the harness `h` by frames or seconds, then reads the passenger's
 * flags, agent, animator and position, or the log. Frames last a sixtieth of a second, so waits
 * are counted exactly: the 0.1 s drop is 6 frames, the 0.5 s recycle delay 30. The passenger
 * counter and the message bus are static and outlive a scene, so tests that check a name call
 * ResetStatics first.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "flow/PassengerFixture.h"
#include "framework/MessageBusStatic.h"

namespace curbside {
namespace {

using enum ItemTypesEnum;

// Passenger behaviour that needs no walkable floor: with no navmesh the agent cannot move, so
// the passenger stays exactly where the test puts it.
class ItemComponentTest : public testing::PassengerFixture {};

// Numbers start at 0 after the reset, so the three passengers take 0, 1 and 2 and Number() ends at
// 3, the one to be given next. Without the reset the names would depend on which tests ran before
// in the same process.
TEST_F(ItemComponentTest, PassengersAreNamedInCreationOrderAcrossLevels) {
  ItemComponent::ResetStatics();
  ItemComponent* first = AddPassenger({0, 0, 0});
  ItemComponent* second = AddPassenger({1, 0, 0});
  EXPECT_EQ(first->gameObject().Name(), "Item_0");
  EXPECT_EQ(second->gameObject().Name(), "Item_1");

  // The next level's passengers go on counting.
  Scene& next = h.NewScene("Next");
  // The object is created as "Passenger"; adding the ItemComponent is what renames it, so the name
  // is checked only after that.
  GameObject* object = next.CreateGameObject("Passenger");
  object->AddComponent<NavMeshAgent>();
  object->AddComponent<ItemComponent>();
  EXPECT_EQ(object->Name(), "Item_2");
  EXPECT_EQ(ItemComponent::Number(), 3);
}

TEST_F(ItemComponentTest, ANewPassengerFacesTheFrontOfTheBoardWithItsAgentOutOfTheCrowd) {
  ItemComponent* item = AddPassenger({0, 0, 0});
  // The tolerance allows for rounding in the rotation behind Forward(); the board's front is
  // towards -z.
  const glm::vec3 forward = item->transform().Forward();
  EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
  EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
  EXPECT_FALSE(item->Agent()->Enabled());
  EXPECT_EQ(item->Agent()->ObstacleAvoidance(), AgentAvoidance::None);
  EXPECT_FALSE(item->GetAnimator()->KeepStateOnDisable);
  EXPECT_TRUE(item->GetAnimator()->Enabled());  // switched on again as the object is enabled
}

// The two reasons for refusing a walk, each tried alone: one is already under way, or the
// passenger is being recycled. PrintTo makes a failure show the case's name rather than the raw
// bytes of the struct.
struct IgnoredRequestCase {
  const char* name;
  bool walking;
  bool destroying;
  friend void PrintTo(const IgnoredRequestCase& c, std::ostream* os) { *os << c.name; }
};

class IgnoredWalkRequestTest : public ItemComponentTest,
                               public ::testing::WithParamInterface<IgnoredRequestCase> {};

TEST_P(IgnoredWalkRequestTest, ASecondRequestDoesNotChangeTheWalk) {
  ItemComponent* item = AddPassenger({0, 0, 0});
  const glm::vec3 first{3.0f, 0.0f, 0.0f};
  // The first walk has to be running before the second is asked for, otherwise the second would be
  // a legitimate first one; hence the frames for the start delay and the ASSERT. With no navmesh
  // the passenger stays 3 units short of its target, so this walk cannot end by arriving
  // meanwhile.
  if (GetParam().walking) {
    item->MoveToDestination(first, false, nullptr);
    h.Frames(2);
    ASSERT_TRUE(item->Moving);
  }
  // Set after the first request, because the flag itself makes a request be ignored.
  item->SetDestroying(GetParam().destroying);

  // Differs from the first walk in both destination and bus flag, so a partly accepted request
  // shows up in Target() or IsGoingToBus(). In the recycled case no walk was ever accepted, and
  // the target is still the zero vector.
  item->MoveToDestination({-3.0f, 0.0f, 5.0f}, true, nullptr);
  h.Frames(2);
  EXPECT_FALSE(item->IsGoingToBus());
  EXPECT_EQ(item->Target(), GetParam().walking ? first : glm::vec3(0.0f));
  EXPECT_EQ(item->Moving, GetParam().walking);
}

INSTANTIATE_TEST_SUITE_P(Cases, IgnoredWalkRequestTest,
                         ::testing::Values(IgnoredRequestCase{"Walking", true, false},
                                           IgnoredRequestCase{"BeingRecycled", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// From 0.5 the count is 1 + 6 = 7 frames. At height 0 there is nothing to drop, which leaves the
// single frame of the start delay.
struct DropCase {
  float height;
  int framesToStart;  // the 0.001 s start delay ends next frame; the 0.1 s drop takes 6 more
};

class BusWalkDropTest : public ItemComponentTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BusWalkDropTest, APassengerAboveTheFloorDropsToItBeforeItsWalkAndFailSafeStart) {
  // The floor needs a frame to be built, so it comes before the passenger that is to walk on it.
  AddFloor({0, 0, 0}, {10, 0, 10});
  h.Frames(1);
  ItemComponent* item = AddPassenger({1.0f, GetParam().height, 2.0f});
  // From z 2 to z -3 at the same x and height is 5 units, the length the fail-safe time is worked
  // out from at the end.
  item->MoveToDestination({1.0f, GetParam().height, -3.0f}, true, nullptr);
  EXPECT_TRUE(item->IsGoingToBus());

  // The cap of 20 frames turns a walk that never starts into a failed count instead of an endless
  // loop.
  int frames = 0;
  float lastHeight = GetParam().height;
  while (!item->Moving && frames < 20) {
    h.Frames(1);
    ++frames;
    // The frame that starts the walk also switches the agent on, so the checks for a dropping
    // passenger no longer hold in it.
    if (item->Moving) break;
    // Still dropping: straight down, with the agent out of the crowd.
    const glm::vec3 p = item->transform().Position();
    EXPECT_FALSE(item->Agent()->Enabled());
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.z, 2.0f);
    // Equal heights are allowed: while the start delay runs the passenger has not begun to fall.
    EXPECT_LE(p.y, lastHeight);
    lastHeight = p.y;
  }
  EXPECT_EQ(frames, GetParam().framesToStart);
  EXPECT_TRUE(item->Agent()->Enabled());
  EXPECT_FLOAT_EQ(item->Agent()->Radius, ItemComponent::kBusWalkRadius);
  EXPECT_EQ(item->Agent()->ObstacleAvoidance(), AgentAvoidance::HighQuality);
  EXPECT_NEAR(item->transform().Position().y, 0.0f, 0.06f);  // on the navmesh
  // The fail-safe clock starts with the walk, not with the request: 2 s beyond the 5 units' walk.
  EXPECT_FLOAT_EQ(item->FailSafeTimer(), 2.0f + 5.0f / item->Agent()->Speed);
  EXPECT_TRUE(item->GetAnimator()->GetBool("Walk"));
}

INSTANTIATE_TEST_SUITE_P(Heights, BusWalkDropTest, ::testing::Values(DropCase{0.5f, 7}, DropCase{0.0f, 1}));

// Both kinds of walk share the squared threshold 0.075, about 0.274 units. The bus cases offset
// the target only in height, which shows that y counts towards the distance too.
struct ArrivalCase {
  const char* name;
  bool bus;
  glm::vec3 axis;  // direction of the offset between passenger and target
  float squaredDistance;
  bool arrives;
  friend void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }
};

class ArrivalTest : public ItemComponentTest, public ::testing::WithParamInterface<ArrivalCase> {};

// An offset whose square, in floats as the game computes it, is not below `squared` and as close
// to it as floats allow: the threshold is tested exactly.
float OffsetFor(float squared) {
  // The rounded root can square to slightly less than `squared`, which would put an on-the-line
  // case inside the threshold, so the loop climbs one float at a time until it does not. It steps
  // towards 1, so `squared` must not exceed 1.
  float offset = std::sqrt(squared);
  while (offset * offset < squared) offset = std::nextafter(offset, 1.0f);
  return offset;
}

TEST_P(ArrivalTest, ArrivalNeedsASquaredDistanceBelowTheThreshold) {
  const ArrivalCase& c = GetParam();
  ItemComponent* item = AddPassenger({0, 0, 0});
  // The passenger stands at the origin and the axis has length 1, so the target's distance is
  // exactly the offset.
  item->MoveToDestination(c.axis * OffsetFor(c.squaredDistance), c.bus, nullptr);
  h.Frames(3);
  EXPECT_EQ(!item->Moving, c.arrives);
  // There is no bus in this scene, so a bus walk that arrives says so in the log; a walk still
  // short of its target must not have logged it.
  if (c.bus) {
    EXPECT_EQ(h.log->Contains("No current bus available! -> closest exit"), c.arrives);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArrivalTest,
    ::testing::Values(ArrivalCase{"DockWalkJustInside", false, {1, 0, 0}, 0.0749f, true},
                      ArrivalCase{"DockWalkOnTheLine", false, {1, 0, 0}, 0.075f, false},
                      ArrivalCase{"BusWalkHeightJustInside", true, {0, 1, 0}, 0.0749f, true},
                      ArrivalCase{"BusWalkHeightOnTheLine", true, {0, 1, 0}, 0.075f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemComponentTest, ADockArrivalParksTheAgentAndSettlesOnTheDockPoint) {
  ItemComponent* item = AddPassenger({0, 0, 0});
  GameObject* point = scene.CreateGameObject("DockPoint");
  point->transform().SetPosition({0.1f, 0.3f, 0.1f});
  // The squared distance is 0.01 + 0.01 = 0.02, well below 0.075, so the walk can end without the
  // agent moving. The dock point lies 0.3 higher than the destination, which tells settling on the
  // point apart from stopping at the destination.
  item->MoveToDestination({0.1f, 0.0f, 0.1f}, false, point);
  h.Frames(1);  // the walk starts
  EXPECT_TRUE(item->IsGoingToDock());
  h.Frames(1);  // and ends at the first tick: it stands close enough already
  EXPECT_FALSE(item->Moving);
  EXPECT_FALSE(item->IsGoingToDock());
  EXPECT_FALSE(item->Agent()->Enabled());
  EXPECT_FLOAT_EQ(item->Agent()->Radius, ItemComponent::kParkedRadius);
  EXPECT_FALSE(item->GetAnimator()->GetBool("Walk"));
  h.Seconds(0.15);
  // Compared exactly: the move must finish on the point, not merely near it.
  EXPECT_EQ(item->transform().Position(), point->transform().Position());
}

struct LookCase {
  const char* name;
  bool onStack;
  bool frontRow;
  const char* expected;
  friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
};

class ActiveMaterialTest : public ItemComponentTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ActiveMaterialTest, OnlyAFrontRowStackGivesTheActiveLook) {
  AddResources({Color1_Pink, Color2_Blue});
  GameObject* parent = nullptr;
  // The passenger learns its row through its parent, so the stack has to be that parent; with no
  // stack the frontRow value is not used.
  if (GetParam().onStack) parent = &AddStack({0, 0, 0}, GetParam().frontRow)->gameObject();
  ItemComponent* item = AddPassenger({0, 0.25f, 0}, parent, Color2_Blue);

  item->SetActiveMaterial();
  EXPECT_EQ(Looks(*item), (std::vector<std::string>{GetParam().expected, GetParam().expected}));
  // Only the first slot of the body takes the colour.
  EXPECT_EQ(item->gameObject().GetComponentInChildren<SkinnedMeshRenderer>()->Materials.at(1).Name, "Eyes");
}

INSTANTIATE_TEST_SUITE_P(Cases, ActiveMaterialTest,
                         ::testing::Values(LookCase{"FrontRowStack", true, true, "Color2_BlueActive"},
                                           LookCase{"BackRowStack", true, false, "Color2_BlueNormal"},
                                           LookCase{"NoStack", false, false, "Color2_BlueNormal"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two different causes with different messages: no colour at all, and a real colour without a
// record. The second is tried through both methods, since each has to look the colour up.
struct MissingLookCase {
  const char* name;
  ItemTypesEnum colour;
  bool force;  // ForceNormalMaterial instead of SetActiveMaterial
  const char* error;
  friend void PrintTo(const MissingLookCase& c, std::ostream* os) { *os << c.name; }
};

class MissingLookTest : public ItemComponentTest, public ::testing::WithParamInterface<MissingLookCase> {};

TEST_P(MissingLookTest, AnUnknownLookIsLoggedAndTheMaterialKept) {
  AddResources({Color1_Pink, Color2_Blue});
  ItemComponent* item = AddPassenger({0, 0, 0}, nullptr, GetParam().colour);
  if (GetParam().force) {
    item->ForceNormalMaterial();
  } else {
    item->SetActiveMaterial();
  }
  EXPECT_TRUE(h.log->Contains(LogLevel::Error, GetParam().error)) << ::testing::PrintToString(h.log->Texts());
  // "Template" is the name of the material before any look is applied, so neither part may have
  // been changed.
  EXPECT_EQ(Looks(*item), (std::vector<std::string>{"Template", "Template"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingLookTest,
    ::testing::Values(MissingLookCase{"NoColour", None, false, "Character item type is NONE"},
                      MissingLookCase{"ColourNotInTable", Color5_Purple, false,
                                      "No resource record for colour Color5_Purple"},
                      MissingLookCase{"ForcedColourNotInTable", Color5_Purple, true,
                                      "No resource record for colour Color5_Purple"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemComponentTest, LevelInitializedColoursPooledPassengersToo) {
  AddResources({Color1_Pink, Color2_Blue});
  ItemComponent* board = AddPassenger({0, 0, 0}, &AddStack({0, 0, 0}, true)->gameObject(), Color2_Blue);
  ItemComponent* pooled = AddPassenger({5, 0, 0}, nullptr, Color1_Pink);
  // Inactive before the message is sent: a pooled passenger has to stay subscribed, or it would
  // come back into play with the wrong colour.
  pooled->gameObject().SetActive(false);

  MessageBusStatic::Bus().Send(GameEvents::Levelnitialized{});
  EXPECT_EQ(Looks(*board), (std::vector<std::string>{"Color2_BlueActive", "Color2_BlueActive"}));
  EXPECT_EQ(Looks(*pooled), (std::vector<std::string>{"Color1_PinkNormal", "Color1_PinkNormal"}));
}

TEST_F(ItemComponentTest, ADestroyedPassengerNoLongerHearsLevelInitialized) {
  ItemComponent* item = AddPassenger({0, 0, 0});
  // Taken as a baseline because other objects may listen on the shared bus too.
  const int bound = MessageBusStatic::Bus().HandlerCount<GameEvents::Levelnitialized>();
  // Destroyed at once, so the handler is already gone when the next line counts; one left bound
  // would call into a dead component.
  scene.DestroyImmediate(&item->gameObject());
  EXPECT_EQ(MessageBusStatic::Bus().HandlerCount<GameEvents::Levelnitialized>(), bound - 1);
}

TEST_F(ItemComponentTest, TheClosestExitIsTheNearestMarkerOrTheOwnPosition) {
  ItemComponent* item = AddPassenger({1, 0, 1});
  EXPECT_EQ(item->FindClosestExit(), glm::vec3(1, 0, 1));
  // From (1, 0, 1) this marker is about 7.1 units away and the next about 3.6. The hidden one is
  // only 1 away and would win if inactive markers were counted.
  AddExit({-6, 0, 0});
  AddExit({4, 0, 3});
  GameObject* hidden = AddExit({1, 0, 2});
  hidden->SetActive(false);
  EXPECT_EQ(item->FindClosestExit(), glm::vec3(4, 0, 3));
}

struct RecycleCase {
  const char* name;
  float delay;
  bool viaDestroyCharacter;  // instead of setting the flag and starting the routine by hand
  int frames;                // until it is back in the pool
  friend void PrintTo(const RecycleCase& c, std::ostream* os) { *os << c.name; }
};

class RecycleTest : public ItemComponentTest, public ::testing::WithParamInterface<RecycleCase> {};

TEST_P(RecycleTest, ARecycledPassengerLeavesItsStackAtOnceAndIsPooledInactiveAfterTheDelay) {
  const RecycleCase& c = GetParam();
  LevelHandler* lh = AddLevelHandler();
  h.Frames(2);  // the level is set up
  // Setting the level up may already fill the pool, so later checks compare with this size.
  const std::size_t pooledBefore = lh->CharacterPool.size();
  ItemComponent* item = AddPassenger({1, 0.25f, 2}, &AddStack({1, 0, 2}, true)->gameObject());
  // Turned away from the default so that the last check proves the passenger is faced to the front
  // again.
  item->transform().SetForward({1, 0, 0});
  h.Frames(1);

  if (c.viaDestroyCharacter) {
    item->DestroyCharacter(c.delay);
  } else {
    // The flag comes first, as the routine's reset clears it; set afterwards, it would still be on
    // in the checks below.
    item->SetDestroying(true);
    item->StartRoutine(item->PutBackToPool(c.delay));
  }
  // Reset ran at once: off the stack where it stood, flags cleared.
  EXPECT_EQ(item->gameObject().Parent(), nullptr);
  EXPECT_EQ(item->transform().Position(), glm::vec3(1, 0.25f, 2));
  EXPECT_FALSE(item->IsDestroying());
  EXPECT_FALSE(item->Agent()->Enabled());

  // Stops one frame before the delay is over, so pooling too early fails here and pooling too late
  // fails after the next frame.
  h.Frames(c.frames - 1);
  EXPECT_TRUE(item->gameObject().ActiveSelf());
  EXPECT_EQ(lh->CharacterPool.size(), pooledBefore);

  h.Frames(1);
  EXPECT_FALSE(item->gameObject().ActiveSelf());
  ASSERT_EQ(lh->CharacterPool.size(), pooledBefore + 1);
  EXPECT_EQ(lh->CharacterPool.back().Get(), &item->gameObject());
  EXPECT_FALSE(item->IsDestroying());
  EXPECT_NEAR(item->transform().Forward().z, -1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecycleTest,
                         ::testing::Values(RecycleCase{"NoDelayIsTheNextFrame", 0.0f, false, 1},
                                           RecycleCase{"DestroyCharacterAfterHalfASecond", 0.5f, true, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

class MissingAgentTest : public ItemComponentTest, public ::testing::WithParamInterface<float> {};

TEST_P(MissingAgentTest, ABusWalkWithoutAnAgentIsLoggedAndDoesNotStart) {
  ItemComponent::ResetStatics();
  // Built by hand to leave out the NavMeshAgent, and after the reset, since the expected message
  // contains the name Item_0.
  GameObject* object = scene.CreateGameObject("Passenger");
  object->transform().SetPosition({0, GetParam(), 0});
  auto* item = object->AddComponent<ItemComponent>();
  item->MoveToDestination({3, 0, 0}, true, nullptr);
  // Longer than the 0.001 s start delay and a 0.1 s drop together, so the attempt to start is over
  // at either height.
  h.Seconds(0.2);
  EXPECT_TRUE(h.log->Contains("Already in bus?! 1, False, Item_0")) << ::testing::PrintToString(h.log->Texts());
  // The target is recorded when the request is made, so it stays set even though the walk does not
  // start.
  EXPECT_EQ(item->Target(), glm::vec3(3, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Heights, MissingAgentTest, ::testing::Values(0.0f, 0.5f));

}  // namespace
}  // namespace curbside
