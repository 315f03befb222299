// Passengers in the dock always have a way to a bus.
//
// ReLaidSlot.json, front row last (y = 0); the buses are pink, then blue:
//   y 4:  S3 S3 S3 S3 S3 S3 S3
//   y 1-3: S3 S3 S3 S3 S3 S3 S2
//   y 0:  F2 F3 F3 F1 F1 F3 F2
// The pink pair (3,0)-(4,0) fills the pink bus; the blue column (6,0)-(6,3) and the lone blue
// (0,0) are two groups of one colour, so the second goes to the slot the first is walking into.
#include <algorithm>

#include "scenarios/ScenarioHarness.h"
#include "transport/DockComponent.h"

namespace curbside::testing {
namespace {

bool Holds(const std::vector<Ref<ItemComponent>>& passengers, const ItemComponent& passenger) {
  return std::any_of(passengers.begin(), passengers.end(), [&](const Ref<ItemComponent>& p) { return p.Get() == &passenger; });
}

// Passengers stay children of the stack they left, so only its list says whether it holds them.
bool InItsStack(const ItemComponent& passenger) {
  const ItemContainer* stack = passenger.gameObject().GetComponentInParent<ItemContainer>();
  return stack && Holds(stack->Items, passenger);
}

bool InSomeSlot(const ItemComponent& passenger) {
  DockComponent* dock = DockComponent::Instance();
  if (!dock) return false;
  return std::any_of(dock->GetDockItems().begin(), dock->GetDockItems().end(),
                     [&](const auto& slot) { return Holds(slot.Characters, passenger); });
}

// Names the active passengers that stand still outside every stack, bus and dock slot: nothing
// will ever call them.
std::vector<std::string> Stranded(ScenarioHarness& game) {
  std::vector<std::string> stranded;
  for (ItemComponent* passenger : game.E().scenes().FindObjectsOfType<ItemComponent>()) {
    const bool onTheWay = passenger->Moving || passenger->IsGoingToBus() || passenger->IsDestroying();
    if (!InItsStack(*passenger) && !onTheWay && !passenger->IsInBus() && !InSomeSlot(*passenger))
      stranded.push_back(passenger->gameObject().Name());
  }
  return stranded;
}

class DockScenario : public ScenarioTest {};

// The second blue group re-lays the slot's standing points while the first still walks in; the
// blue bus that arrives next calls both groups, the walkers whose point is gone among them.
TEST_F(DockScenario, AGroupWalkingIntoASlotThatALaterGroupReLaysStillBoardsItsBus) {
  ScenarioHarness* game = StartLevel("ReLaidSlot.json");
  ASSERT_NE(game, nullptr);

  ASSERT_TRUE(game->Play("tap 3 0\nwait 0.8\ntap 6 0\nwait 0.32\ntap 0 0\nwait 10"));

  EXPECT_EQ(Stranded(*game), std::vector<std::string>{});
  // Eight pink, then all sixteen blue, have been carried away.
  EXPECT_EQ(game->State()["level"]["objective_counter"], 24);
  EXPECT_NE(game->State()["bus"]["color"], "Color2_Blue");
}

}  // namespace
}  // namespace curbside::testing
