/*
 * Checks how BusStopComponent creates buses, picks their colours and fails a level that has no
 * moves left. A test fills its own BusTestScene with passengers, stack fronts and dock slots,
 * spawns buses and reads back the current bus and LastTypes. Those remembered colours carry over
 * between spawns, so order matters: the first two buses go by passengers in play, later ones by a
 * draw that a filled dock slot can pre-empt. Whatever should steer a bus has to be in place before
 * its spawn.
 */
#include "transport/BusStopComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/GameEvents.h"
#include "framework/MessageBusStatic.h"
#include "platform/core/Random.h"
#include "transport/BusTestScene.h"

namespace curbside {
namespace {

using testing::BusTestScene;
using Colours = std::vector<ItemTypesEnum>;

ItemTypesEnum C(int colour) { return static_cast<ItemTypesEnum>(colour); }

// Passengers in play for one colour; `stacks` of them stand at the front of a board stack each.
struct InPlay {
  int colour;
  int passengers;
  // Must not exceed `passengers`: each stack brings one passenger itself, so {0, 24, 2} makes 2 at
  // stack fronts and 22 loose ones.
  int stacks;
};

void Populate(BusTestScene& s, const std::vector<InPlay>& colours) {
  for (const InPlay& c : colours) {
    for (int i = 0; i < c.stacks; ++i) s.Stack(C(c.colour));
    s.Passengers(C(c.colour), c.passengers - c.stacks);
  }
}

ItemTypesEnum NextColour(BusTestScene& s) {
  s.stop->SpawnNewBus();
  return s.stop->CurrentBus()->ItemType();
}

TEST(BusStopComponentTest, OnlyTheNewestStopAnswersLevelInitialised) {
  BusTestScene s;
  Ref<BusStopComponent> older = s.stop;
  auto* newer = s.scene.CreateGameObject("NewStop")->AddComponent<BusStopComponent>();
  EXPECT_EQ(BusStopComponent::Instance(), newer);
  // Destruction completes during a frame, so the Ref is tested after one; s.stop must not be used
  // from here on.
  s.h.Frames(1);
  EXPECT_FALSE(older);

  MessageBusStatic::Bus().Send(GameEvents::Levelnitialized{});
  ASSERT_NE(newer->CurrentBus(), nullptr);
  EXPECT_EQ(s.Buses().size(), 1u);
}

TEST(BusStopComponentTest, NewBusAppearsAtTheSpawnPoint) {
  BusTestScene s;
  MessageBusStatic::Bus().Send(GameEvents::Levelnitialized{});
  ASSERT_NE(s.stop->CurrentBus(), nullptr);
  // No frame has run since the event, so the bus has not begun its drive.
  EXPECT_EQ(s.stop->CurrentBus()->transform().Position(), BusTestScene::kSpawn);
  EXPECT_EQ(s.stop->CurrentBus()->transform().Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(BusStopComponentTest, MissingBusTemplateIsReportedAndNoBusAppears) {
  BusTestScene s;
  s.resources->BusTemplate = TemplateRef{};
  s.stop->SpawnNewBus();
  EXPECT_EQ(s.stop->CurrentBus(), nullptr);
  EXPECT_TRUE(s.Buses().empty());
  EXPECT_TRUE(s.h.log->Contains("BusStopComponent: no bus template \"\" in the resource table, no bus spawned"));
}

TEST(BusStopComponentTest, LeavingBusClearsTheCurrentBus) {
  BusTestScene s;
  s.stop->SpawnNewBus();
  ASSERT_NE(s.stop->CurrentBus(), nullptr);
  s.stop->BusLeft();
  EXPECT_EQ(s.stop->CurrentBus(), nullptr);
}

// Four colours: colour 2 has the fewest stacks; passengers in play 24, 40, 16, 32.
class WorkedExampleTest : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

// After two buses colours 1 (40 passengers) and 3 (32) are remembered, and colour 2 is ruled out
// by its single stack, so the third draw has just colour 0 left. A dock slot with enough waiting
// passengers goes before that draw and ignores both exclusions.
TEST_P(WorkedExampleTest, FirstBusesFollowPresenceThenTheDrawAvoidsTheRememberedUnlessTheDockIsFull) {
  const auto [waitingColour, waiting, expectedThird] = GetParam();
  BusTestScene s(4);
  Populate(s, {{0, 24, 2}, {1, 40, 2}, {2, 16, 1}, {3, 32, 2}});

  EXPECT_EQ(NextColour(s), C(1));
  EXPECT_EQ(s.stop->LastTypes(), (Colours{C(1)}));
  EXPECT_EQ(NextColour(s), C(3)) << "colour 1 still leads but is remembered";
  EXPECT_EQ(s.stop->LastTypes(), (Colours{C(1), C(3)}));

  if (waiting > 0) s.DockSlot(C(waitingColour), waiting);
  EXPECT_EQ(NextColour(s), C(expectedThird));
  // The list holds two colours and drops the older one: {1, 3} followed by 0 becomes {3, 0}.
  EXPECT_EQ(s.stop->LastTypes(), (Colours{C(3), C(expectedThird)}));
}

INSTANTIATE_TEST_SUITE_P(BusStopComponentTest, WorkedExampleTest,
                         ::testing::Values(std::make_tuple(0, 0, 0),   // only 0 is neither remembered nor least used
                                           std::make_tuple(0, 8, 0),   // a dock slot's worth of 0 waits
                                           std::make_tuple(1, 8, 1),   // served although just used
                                           std::make_tuple(2, 8, 2),   // served although least used
                                           std::make_tuple(1, 7, 0)));  // one short of the first slot's capacity

TEST(BusStopComponentTest, TiesInPresenceGoToTheLowerColour) {
  BusTestScene s(3);
  Populate(s, {{0, 10, 1}, {1, 10, 1}, {2, 5, 1}});
  EXPECT_EQ(NextColour(s), C(0));
  EXPECT_EQ(NextColour(s), C(1));
}

TEST(BusStopComponentTest, LaterBusesNeverTakeARememberedOrTheLeastUsedColour) {
  BusTestScene s(5);
  // Colour 3 is the least used by stacks, 1 against 2, although its 7 passengers outnumber the 5
  // of colour 4; counting passengers instead would bar the wrong colour.
  Populate(s, {{0, 6, 2}, {1, 9, 2}, {2, 6, 2}, {3, 7, 1}, {4, 5, 2}});
  NextColour(s);
  NextColour(s);
  // Counts the drawn buses by colour. As colour 3 is barred, the final check for more than three
  // colours needs 0, 1, 2 and 4 all to appear.
  std::vector<int> taken(5, 0);
  for (int bus = 0; bus < 40; ++bus) {
    const Colours remembered = s.stop->LastTypes();
    const ItemTypesEnum colour = NextColour(s);
    EXPECT_EQ(std::count(remembered.begin(), remembered.end(), colour), 0) << "bus " << bus;
    EXPECT_NE(colour, C(3)) << "bus " << bus;
    ++taken[static_cast<std::size_t>(colour)];
  }
  // Two colours are open each time: the draw must not settle into one cycle.
  EXPECT_GT(std::count_if(taken.begin(), taken.end(), [](int n) { return n > 0; }), 3);
}

struct DockRow {
  std::vector<std::tuple<int, int, int>> slots;  // colour, waiting, capacity; the first sets maxDock
  int expected;
};

class FullDockTest : public ::testing::TestWithParam<DockRow> {};

// All colours tie at 5, so the first two buses take 0 and 1. In the first row colour 0 has 7 of
// the needed 8 and is passed over; colour 1 is served although it is remembered and colour 3 was
// docked earlier.
TEST_P(FullDockTest, ServesTheFirstColourInMapOrderWithAtLeastTheFirstSlotsCapacity) {
  BusTestScene s(4);
  Populate(s, {{0, 5, 1}, {1, 5, 1}, {2, 5, 1}, {3, 5, 1}});
  NextColour(s);
  NextColour(s);
  for (const auto& [colour, waiting, capacity] : GetParam().slots) s.DockSlot(C(colour), waiting, capacity);
  EXPECT_EQ(NextColour(s), C(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    BusStopComponentTest, FullDockTest,
    ::testing::Values(DockRow{{{3, 8, 8}, {1, 8, 8}, {0, 7, 8}}, 1},  // map order, not dock order
                      DockRow{{{3, 9, 9}, {1, 8, 8}}, 3}));           // 8 is short of the first slot's 9

TEST(BusStopComponentTest, ImposedBusListOverridesTheChoiceWhichIsStillRemembered) {
  BusTestScene s(3);
  Populate(s, {{0, 5, 1}, {1, 9, 1}, {2, 1, 1}});
  // Both the stop's own choice and the imposed colour enter the memory. The first bus chooses 1
  // for its 9 passengers, then takes 2 from the list, leaving {1, 2}; the second draws 0 and takes
  // 2, leaving {0, 2}. Each spawn uses up one entry.
  s.lh->BusList = {C(2), C(2)};

  EXPECT_EQ(NextColour(s), C(2));
  EXPECT_EQ(s.stop->LastTypes(), (Colours{C(1), C(2)}));
  EXPECT_EQ(NextColour(s), C(2));
  EXPECT_EQ(s.stop->LastTypes(), (Colours{C(0), C(2)})) << "0 was drawn, avoiding 1 and 2";
  EXPECT_TRUE(s.lh->BusList.empty());
  EXPECT_EQ(NextColour(s), C(1));
  EXPECT_EQ(s.stop->LastTypes(), (Colours{C(2), C(1)}));
}

TEST(BusStopComponentTest, WithNothingInPlayTheFirstBusesAreColoursZeroThenOne) {
  BusTestScene s(4);
  EXPECT_EQ(NextColour(s), C(0));
  EXPECT_EQ(NextColour(s), C(1));
  const ItemTypesEnum third = NextColour(s);
  EXPECT_TRUE(third == C(2) || third == C(3)) << static_cast<int>(third);
}

struct MovesRow {
  // Becomes the gtest parameter name, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  std::int32_t moves;
  std::vector<std::pair<int, int>> slots;  // colour, waiting
  bool fails;
};

class OutOfMovesTest : public ::testing::TestWithParam<MovesRow> {};

// With 0 moves, 8 waiting passengers of the bus's colour keep the level going and 7 do not. Slots
// are neither added up nor searched for the fullest: with 3 and 8 of the colour, the slot with 3
// settles it.
TEST_P(OutOfMovesTest, NewBusFailsTheLevelUnlessItsDockSlotCanFillIt) {
  const MovesRow& row = GetParam();
  BusTestScene s;
  for (const auto& [colour, waiting] : row.slots) s.DockSlot(C(colour), waiting);
  s.lh->Moves = row.moves;
  BusComponent* bus = s.SpawnBus(ItemTypesEnum::Color2_Blue);
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(s.lh->IsFailed(), row.fails);
}

INSTANTIATE_TEST_SUITE_P(BusStopComponentTest, OutOfMovesTest,
                         ::testing::Values(MovesRow{"FullSlotOfItsColour", 0, {{1, 8}}, false},
                                           MovesRow{"SlotOneShort", 0, {{1, 7}}, true},
                                           MovesRow{"OnlyAnotherColourWaits", 0, {{0, 8}}, true},
                                           MovesRow{"NoSlotHeld", 0, {}, true},
                                           MovesRow{"FirstSlotOfItsColourDecides", 0, {{1, 3}, {1, 8}}, true},
                                           MovesRow{"MovesLeft", 1, {}, false}),
                         [](const auto& info) { return info.param.name; });

TEST(BusStopComponentTest, WithTwoColoursTheLaterBusKeepsItsDrawOnceBothAreRemembered) {
  BusTestScene s(2);
  Populate(s, {{0, 3, 1}, {1, 5, 1}});
  EXPECT_EQ(NextColour(s), C(1));
  EXPECT_EQ(NextColour(s), C(0));

  int keptDraws = 0;
  for (int bus = 0; bus < 8; ++bus) {
    const Colours remembered = s.stop->LastTypes();
    const bool bothRemembered = std::count(remembered.begin(), remembered.end(), C(0)) > 0 &&
                                std::count(remembered.begin(), remembered.end(), C(1)) > 0;
    const std::int32_t seed = 40 + bus;
    // Reseeding right before the spawn lets a private generator with the same seed predict the
    // draw. Any other draw from the shared one in between would break the match.
    Random::Shared().InitState(seed);
    Random replay(seed);
    const ItemTypesEnum drawn = C(replay.Range(0, 2));
    // Matters when one colour fills both entries: the last entry then names it, and the other
    // colour is open.
    const ItemTypesEnum open = remembered.back() == C(0) ? C(1) : C(0);
    EXPECT_EQ(NextColour(s), bothRemembered ? drawn : open) << "bus " << bus;
    keptDraws += bothRemembered ? 1 : 0;
  }
  EXPECT_GT(keptDraws, 0);
}

TEST(BusStopComponentTest, WithOneColourEveryBusTakesIt) {
  BusTestScene s(1);
  Populate(s, {{0, 4, 1}});
  for (int bus = 0; bus < 4; ++bus) EXPECT_EQ(NextColour(s), C(0)) << "bus " << bus;
  EXPECT_EQ(s.stop->LastTypes(), (Colours{C(0), C(0)}));
}

}  // namespace
}  // namespace curbside
