// A tap of the bus's colour made in the last frames before its full bus leaves.
//
// FrontRow.json (see BoardScenarioTest.cpp): the blue pair (1,0)-(2,0) fills the blue bus with
// eight, the next bus is pink, and (5,0) is a single blue stack. The group a tap picks sets off on
// the frame after the tap; a bus that left in between used to send those four to the pink bus.
#include "scenarios/ScenarioHarness.h"

#include "transport/BusComponent.h"

namespace curbside::testing {
namespace {

class BusLeavingScenario : public ScenarioTest {
 protected:
  // A game whose blue bus has just taken its eighth passenger.
  ScenarioHarness* BlueBusJustFull() {
    ScenarioHarness* game = StartLevel("FrontRow.json");
    if (!game || !game->Play("tap 1 0")) return nullptr;
    if (!game->RunUntil([&] { return game->State()["bus"]["count"] == 8; }, 300, "the blue bus fills")) return nullptr;
    return game;
  }
};

TEST_F(BusLeavingScenario, GroupTappedAsTheFullBusLeavesBoardsThatBus) {
  // Frames from the eighth passenger to the departure, with nobody else tapping.
  ScenarioHarness* game = BlueBusJustFull();
  ASSERT_NE(game, nullptr);
  long leavesAfter = 0;
  ASSERT_TRUE(game->RunUntil([&] { return ++leavesAfter, game->CurrentBus() == nullptr; }, 120, "the bus leaves"));
  ASSERT_GT(leavesAfter, 4);

  // Taps in each of the last frames before it: the bus is still at the stop and takes the tap.
  for (long frame = leavesAfter - 4; frame < leavesAfter; ++frame) {
    SCOPED_TRACE("tap " + std::to_string(frame) + " frames after the eighth passenger");
    game = BlueBusJustFull();
    ASSERT_NE(game, nullptr);
    game->Frames(frame - 1);
    ASSERT_TRUE(game->Play("tap 5 0"));

    int riders = 0;
    int ridersOfAnotherColour = 0;
    ASSERT_TRUE(game->RunUntil(
        [&] {
          if (BusComponent* bus = game->CurrentBus()) {
            for (ItemComponent* p : bus->gameObject().GetComponentsInChildren<ItemComponent>())
              ridersOfAnotherColour += p->ItemType != bus->ItemType();
            if (bus->ItemType() == ItemTypesEnum::Color1_Pink) ++riders;
          }
          return riders > 120;  // two seconds of the pink bus at the stop
        },
        600, "the pink bus stands at the stop"));
    ASSERT_EQ(game->State()["level"]["moves"], 8) << "the tap is taken";
    EXPECT_EQ(game->State()["level"]["objective_counter"], 12) << "the blue bus carried all twelve";
    EXPECT_EQ(ridersOfAnotherColour, 0);
    EXPECT_EQ(game->Log().Count("No current bus available! -> closest exit"), 0);
  }
}

}  // namespace
}  // namespace curbside::testing
