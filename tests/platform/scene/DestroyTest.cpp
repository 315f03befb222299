/*
 * Checks that destruction is deferred: Destroy only marks an object or component, and the end of
 * the frame removes it, runs its last hooks and turns handles to it null. Ticker components record
 * ticks in a test's counter and last hooks in a shared list, which the tests compare after running
 * a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

// The list lives for the whole program and is shared by the tests, so the fixture clears it before
// each one.
std::vector<std::string>& Hooks() {
  static std::vector<std::string> hooks;
  return hooks;
}

// Counts its ticks in a counter the test owns, and notes its last hooks.
class Ticker : public Component {
 public:
  int* ticks = nullptr;

 protected:
  void OnTick() override {
    // Tests that only look at the hooks leave the counter null.
    if (ticks) ++*ticks;
  }
  void OnDisabled() override { Hooks().push_back(gameObject().Name() + " disabled"); }
  void OnDestroyed() override { Hooks().push_back(gameObject().Name() + " destroyed"); }
};

class Destroying : public ::testing::Test {
 protected:
  Destroying() { Hooks().clear(); }
  testing::EngineHarness h;
  Scene& scene = h.NewScene();
};

TEST_F(Destroying, ObjectAnswersUntilTheEndOfTheFrameThenReadsNull) {
  GameObject* bus = scene.CreateGameObject("Bus");
  int ticks = 0;
  bus->AddComponent<Ticker>()->ticks = &ticks;
  Ref<GameObject> ref = bus;
  Ref<Ticker> ticker = bus->GetComponent<Ticker>();

  scene.Destroy(bus);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(bus->IsDestroyRequested());
  // Until the frame ends, the marked object can still be found by name and through its handles.
  EXPECT_EQ(scene.Find("Bus"), bus);

  h.Frames(1);
  EXPECT_EQ(ticks, 1);  // still ticked in the frame of its destroy
  EXPECT_FALSE(ref);
  EXPECT_FALSE(ticker);
  // IsSet stays true after the target is gone, which tells a handle that lost its object from one
  // that was never assigned.
  EXPECT_TRUE(ref.IsSet());
  EXPECT_EQ(scene.Find("Bus"), nullptr);
  EXPECT_EQ(scene.ObjectCount(), 0u);

  h.Frames(1);
  EXPECT_EQ(ticks, 1);
}

// Only the root is passed to Destroy. The deepest child goes first, and each object finishes both
// hooks before its parent begins, so a child's last hooks still run with its parent in place.
TEST_F(Destroying, ChildrenAreDestroyedFirstEachDisabledBeforeDestroyed) {
  GameObject* stack = scene.CreateGameObject("Stack");
  GameObject* seat = scene.CreateGameObject("Seat", stack);
  GameObject* rider = scene.CreateGameObject("Rider", seat);
  for (GameObject* o : {stack, seat, rider}) o->AddComponent<Ticker>();
  Ref<GameObject> seatRef = seat, riderRef = rider;

  scene.Destroy(stack);
  h.Frames(1);

  EXPECT_FALSE(seatRef);
  EXPECT_FALSE(riderRef);
  EXPECT_EQ(scene.ObjectCount(), 0u);
  const std::vector<std::string> expected = {"Rider disabled", "Rider destroyed", "Seat disabled",
                                             "Seat destroyed", "Stack disabled", "Stack destroyed"};
  EXPECT_EQ(Hooks(), expected);
}

TEST_F(Destroying, DestroyingAComponentKeepsItsObject) {
  GameObject* bus = scene.CreateGameObject("Bus");
  Ref<Ticker> ticker = bus->AddComponent<Ticker>();

  scene.Destroy(ticker.Get());
  EXPECT_TRUE(ticker);
  h.Frames(1);

  EXPECT_FALSE(ticker);
  EXPECT_EQ(bus->GetComponent<Ticker>(), nullptr);
  EXPECT_EQ(scene.Find("Bus"), bus);
  // The names come from the owning object, which outlives its component.
  const std::vector<std::string> expected = {"Bus disabled", "Bus destroyed"};
  EXPECT_EQ(Hooks(), expected);
}

TEST_F(Destroying, ReusedSlotDoesNotReviveAnOldHandle) {
  GameObject* first = scene.CreateGameObject("First");
  const auto slot = first->SlotIndex();
  Ref<GameObject> old = first;
  scene.Destroy(first);
  h.Frames(1);

  GameObject* second = scene.CreateGameObject("Second");
  // Without reuse of the slot, the checks below would pass without testing anything.
  ASSERT_EQ(second->SlotIndex(), slot) << "the freed slot should be the next one handed out";
  Ref<GameObject> fresh = second;

  EXPECT_FALSE(old);
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_EQ(fresh.Get(), second);
  // Both handles refer to the same slot, so comparing slots alone would wrongly call them equal.
  EXPECT_FALSE(old == fresh);
}

}  // namespace
}  // namespace curbside
