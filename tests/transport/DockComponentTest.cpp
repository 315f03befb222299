/*
 * Checks how a dock keeps its slot records, picks a slot for a colour and empties a slot towards
 * the bus stop. A test spawns a dock into a level scene, runs a frame so that the records exist,
 * then writes the wanted occupancy straight into those records before calling the dock. Slots are
 * compared by their index in the record list, so a returned pointer has to point into that list.
 * Most slots have two standing points, which makes two passengers a full slot. Tests with a case
 * table spawn a fresh dock for each case in the same level.
 */
#include <gtest/gtest.h>

#include <optional>

#include "board/LevelSceneFixture.h"
#include "transport/BusStopComponent.h"
#include "transport/DockComponent.h"
#include "transport/DockItemComponent.h"

namespace curbside {
namespace {

using enum ItemTypesEnum;
using testing::LevelScene;
using DockItem = DockComponent::DockItem;

// Slots of two standing points (2 x 1 x 1), one metre apart along x.
nlohmann::json SmallSlot(const std::string& name, int index, nlohmann::json layout = nlohmann::json::object()) {
  // Overwrites any PointCounts the caller passed, while other layout keys go through unchanged.
  // The product 2 x 1 x 1 gives the slot a capacity of 2.
  layout["PointCounts"] = {2, 1, 1};
  // Slots stand 3 apart along x starting at 10, so index 1 lies at x = 13.
  return LevelScene::SlotJson("Dock/" + name, {10.0f + 3.0f * static_cast<float>(index), 0, 10}, {1, 1, 1}, layout);
}

class DockComponentTest : public ::testing::Test {
 protected:
  // A dock of `count` two-point slots named Slot0, Slot1, ..., records built.
  DockComponent* Dock(int count, bool fillDocksFully = true) {
    std::vector<nlohmann::json> slots;
    for (int i = 0; i < count; ++i) slots.push_back(SmallSlot("Slot" + std::to_string(i), i));
    DockComponent* dock = level.SpawnDock(slots, std::nullopt, fillDocksFully);
    // The dock builds its records during this frame; without it GetDockItems() would still be
    // empty and indexing into it would be out of range.
    level.harness.Frames(1);
    return dock;
  }
  // A passenger standing on its own, to fill slots with.
  ItemComponent* Passenger(ItemTypesEnum colour, glm::vec3 at = {0, 0, 0}) {
    GameObject* object = level.Spawn(LevelScene::PassengerJson(at));
    auto* passenger = object->GetComponent<ItemComponent>();
    passenger->ItemType = colour;
    return passenger;
  }
  // Marks the slot held by `colour` with `count` passengers.
  void Hold(DockItem& slot, ItemTypesEnum colour, int count) {
    // Appends to whoever is already in the slot and does not check Capacity, so the caller must
    // keep `count` within the two points. A count of 0 gives a slot that is held yet empty.
    for (int i = 0; i < count; ++i) slot.Characters.emplace_back(Passenger(colour));
    slot.Free = false;
    slot.ItemType = colour;
  }
  // Turns a lookup result into something comparable with an expected index: null becomes nullopt,
  // and a pointer to the second record becomes 1. The subtraction is valid only for a pointer into
  // this dock's own record vector.
  static std::optional<std::size_t> IndexOf(DockComponent& dock, const DockItem* found) {
    if (!found) return std::nullopt;
    return static_cast<std::size_t>(found - dock.GetDockItems().data());
  }

  LevelScene level;
};

TEST_F(DockComponentTest, TheNewestDockWinsAndDestroysTheOlderDocksObject) {
  DockComponent* first = level.SpawnDock({});
  // Taken while the first dock is still alive, because the Ref can be tested after the object is
  // destroyed, whereas `first` must not be used by then.
  Ref<GameObject> firstObject = &first->gameObject();
  DockComponent* second = level.SpawnDock({});
  EXPECT_EQ(DockComponent::Instance(), second);
  level.harness.Frames(1);
  EXPECT_FALSE(firstObject);
  // Asked again after the older object is gone: its destruction must not clear or replace the
  // instance that the newer dock has set.
  EXPECT_EQ(DockComponent::Instance(), second);
}

TEST_F(DockComponentTest, RecordsAreBuiltBeforeTheFirstTickAndKeepTheFirstCapacity) {
  // The slot objects are given as A, B but the slot list names B, A, so the two possible orders
  // can be told apart.
  DockComponent* dock = level.SpawnDock({SmallSlot("A", 0), LevelScene::SlotJson("Dock/B", {20, 0, 10}, {3, 1, 7})},
                                        std::vector<std::string>{"B", "A"});
  EXPECT_TRUE(dock->GetDockItems().empty());
  level.harness.Frames(1);

  std::vector<DockItem>& items = dock->GetDockItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Slot->Name(), "B") << "records follow DockSlots, not the hierarchy";
  EXPECT_EQ(items[0].Capacity, 96);
  EXPECT_EQ(items[1].Slot->Name(), "A");
  EXPECT_EQ(items[1].Capacity, 2);
  for (const DockItem& d : items) {
    EXPECT_TRUE(d.Free);
    EXPECT_EQ(d.ItemType, None);
    EXPECT_TRUE(d.Characters.empty());
    EXPECT_EQ(d.DockTransform.Get(), d.Slot.Get());
    EXPECT_EQ(d.DockItemComp.Get(), d.Slot->GetComponent<DockItemComponent>());
  }

  // Laying the points again changes the component's capacity from 96 to 12, but the record is not
  // updated. Code that needs the current number of points has to ask the component.
  items[0].DockItemComp->GeneratePointsDynamic(8);
  EXPECT_EQ(items[0].DockItemComp->GetCapacity(), 12);
  EXPECT_EQ(items[0].Capacity, 96) << "the record keeps the capacity of the first lattice";
}

TEST_F(DockComponentTest, ASlotObjectWithoutItsLayoutIsReportedByNameAndSkipped) {
  nlohmann::json plain = {{"name", "Plain"}, {"position", {0, 0, 10}}};
  DockComponent* dock = level.SpawnDock({SmallSlot("Slot0", 0), plain, SmallSlot("Slot1", 1)});
  level.harness.Frames(1);

  // The index in the message counts positions in DockSlots, including the skipped one. Records
  // close the gap, so Slot1 is entry 2 of the list but record 1.
  EXPECT_TRUE(level.harness.log->Contains(
      LogLevel::Error, "DockComponent.DockSlots[1] slot object 'Dock/Plain' has no DockItemComponent: the dock skips it"));
  ASSERT_EQ(dock->GetDockItems().size(), 2u);
  EXPECT_EQ(dock->GetDockItems()[0].Slot->Name(), "Slot0");
  EXPECT_EQ(dock->GetDockItems()[1].Slot->Name(), "Slot1");
  EXPECT_EQ(IndexOf(*dock, dock->GetDockForItemType(Color2_Blue)), 0u);
  EXPECT_FALSE(dock->IsFull());
}

TEST_F(DockComponentTest, GetDockForItemTypeTakesPresetThenHeldColourThenTheFirstFreeSlot) {
  struct Held {
    ItemTypesEnum colour;
    int count;
  };
  // The preset is set on the slot's DockItemComponent, apart from the colour in the record, so a
  // slot can be preset to red while blue passengers hold it.
  struct Case {
    const char* what;
    std::vector<std::optional<Held>> slots;  // none: free
    std::optional<std::size_t> preset;       // slot preset to red
    std::optional<std::size_t> expected;     // for red
  };
  // In the first case slot 0 is free, yet slot 1 is returned with 2 of 2 points taken, so a
  // non-null answer does not promise room. In the last case slot 1 wins by its preset although
  // blue holds it and slot 0 already has red.
  const Case cases[] = {
      {"a full slot of the colour is still the answer", {std::nullopt, Held{Color4_Red, 2}}, std::nullopt, 1u},
      {"no slot of the colour: the first free one", {Held{Color2_Blue, 1}, std::nullopt, std::nullopt}, std::nullopt, 1u},
      {"every slot held by other colours: none", {Held{Color2_Blue, 1}, Held{Color1_Pink, 2}}, std::nullopt, std::nullopt},
      {"the preset wins over a slot holding the colour", {Held{Color4_Red, 1}, Held{Color2_Blue, 1}}, 1u, 1u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DockComponent* dock = Dock(static_cast<int>(c.slots.size()));
    std::vector<DockItem>& items = dock->GetDockItems();
    for (std::size_t i = 0; i < c.slots.size(); ++i)
      if (c.slots[i]) Hold(items[i], c.slots[i]->colour, c.slots[i]->count);
    if (c.preset) items[*c.preset].DockItemComp->ItemType = Color4_Red;

    EXPECT_EQ(IndexOf(*dock, dock->GetDockForItemType(Color4_Red)), c.expected);
  }
}

TEST_F(DockComponentTest, GetFirstFreeDockFillsTheLeastFilledSlotOfTheColourOnlyWhenAskedTo) {
  struct Case {
    const char* what;
    bool fillDocksFully;
    // Here -1 skips Hold altogether, whereas 0 would mark the slot as held by red with nobody in
    // it.
    std::vector<int> red;  // red passengers per slot; -1: free
    std::optional<std::size_t> expected;
  };
  // With {2, -1, 1} slot 2 has one of its two points left and beats the free slot 1. With {2, 2,
  // -1} the lowest count equals the capacity, so the search falls back to free slot 2. The empty
  // list makes a dock without slots, which yields null.
  const Case cases[] = {
      {"least filled red slot with room", true, {2, -1, 1}, 2u},
      {"earliest among equally filled", true, {1, 1}, 0u},
      {"least filled is full: the first free slot", true, {2, 2, -1}, 2u},
      {"without FillDocksFully: the first free slot", false, {1, -1}, 1u},
      {"nothing of the colour and nothing free", true, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DockComponent* dock = Dock(static_cast<int>(c.red.size()), c.fillDocksFully);
    for (std::size_t i = 0; i < c.red.size(); ++i)
      if (c.red[i] >= 0) Hold(dock->GetDockItems()[i], Color4_Red, c.red[i]);

    EXPECT_EQ(IndexOf(*dock, dock->GetFirstFreeDock(Color4_Red)), c.expected);
  }
}

TEST_F(DockComponentTest, IsFullWhenEverySlotIsHeldAndForADockWithoutSlots) {
  struct Case {
    int slots;
    int held;
    bool full;
  };
  // Each held slot gets one passenger for two points, so {2, 2} is full because no slot is free,
  // not because the points have run out.
  const Case cases[] = {{0, 0, true}, {2, 1, false}, {2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.held << " of " << c.slots << " held");
    DockComponent* dock = Dock(c.slots);
    for (int i = 0; i < c.held; ++i) Hold(dock->GetDockItems()[static_cast<std::size_t>(i)], Color2_Blue, 1);
    EXPECT_EQ(dock->IsFull(), c.full);
  }
}

TEST_F(DockComponentTest, MoveCharactersToBusStopOnAnEmptySlotLeavesItAsItIs) {
  DockComponent* dock = Dock(1);
  // Held but empty: the move returns without resetting the record, so emptying a slot this way
  // does not free it.
  DockItem& slot = dock->GetDockItems()[0];
  slot.Free = false;
  slot.ItemType = Color3_Yellow;

  dock->MoveCharactersToBusStop(slot);

  EXPECT_FALSE(slot.Free);
  EXPECT_EQ(slot.ItemType, Color3_Yellow);
  EXPECT_EQ(level.Errors(), "") << "no bus stop is needed for an empty slot";
}

// The slot's passengers: one standing on its point, one still walking into the slot, one whose
// point a later group's re-lay of the slot has destroyed on its way in, and one whose walk into
// the slot was asked for this very frame and has not set off yet.
TEST_F(DockComponentTest, MoveCharactersToBusStopSendsEveryPassengerOfTheSlotToTheStopAndFreesIt) {
  GameObject* stop = level.scene.CreateGameObject("BusStop");
  stop->transform().SetPosition({6.0f, 0.0f, -4.0f});
  stop->AddComponent<BusStopComponent>();
  DockComponent* dock = Dock(1);
  DockItem& slot = dock->GetDockItems()[0];
  ItemComponent* waiting = Passenger(Color2_Blue, {10, 0, 10});
  ItemComponent* walking = Passenger(Color2_Blue, {11, 0, 10});
  ItemComponent* setting = Passenger(Color2_Blue, {12, 0, 10});
  ItemComponent* relaid = Passenger(Color2_Blue, {13, 0, 10});
  GameObject* point = slot.DockItemComp->GetPosition(0);
  ASSERT_NE(point, nullptr);
  slot.Characters = {waiting, walking, setting, relaid};
  slot.Free = false;
  slot.ItemType = Color2_Blue;
  // Lets a frame pass between spawning the passengers and giving the first two their walks.
  level.harness.Frames(1);
  walking->MoveToDestination({11.0f, 0.0f, 14.0f}, false, point);
  relaid->MoveToDestination({13.0f, 0.0f, 14.0f}, false, slot.DockItemComp->GetPosition(1));
  level.harness.Frames(2);
  // Must be fetched before the re-lay, since afterwards GetPosition(1) returns a new point and the
  // old one could no longer be watched.
  Ref<GameObject> relaidPoint = slot.DockItemComp->GetPosition(1);
  slot.DockItemComp->GeneratePointsDynamic(8);
  // These preconditions are asserted after a frame: the old point is gone while both passengers
  // are still on their way to the dock. If a walk had already ended, the test would no longer
  // cover interrupting it.
  level.harness.Frames(1);
  ASSERT_FALSE(relaidPoint) << "the re-lay destroys the old points";
  ASSERT_TRUE(relaid->Moving);
  ASSERT_TRUE(relaid->IsGoingToDock());
  ASSERT_TRUE(walking->Moving);
  ASSERT_TRUE(walking->IsGoingToDock());
  // The re-lay destroyed `point`; this walk goes to the slot's new first point.
  setting->MoveToDestination({12.0f, 0.0f, 14.0f}, false, slot.DockItemComp->GetPosition(0));

  dock->MoveCharactersToBusStop(slot);

  // Read before another frame runs, so the record must be cleared within the call itself, even
  // though the passengers have yet to walk.
  EXPECT_TRUE(slot.Characters.empty());
  EXPECT_TRUE(slot.Free);
  EXPECT_EQ(slot.ItemType, None);
  // Past the step down to the floor that starts a walk to the bus.
  level.harness.Frames(12);
  for (ItemComponent* passenger : {waiting, walking, setting, relaid}) {
    SCOPED_TRACE(passenger == waiting   ? "waiting"
                 : passenger == walking ? "walking"
                 : passenger == relaid  ? "walking to a re-laid point"
                                        : "setting off");
    EXPECT_TRUE(passenger->IsGoingToBus());
    EXPECT_FALSE(passenger->IsGoingToDock());
    // Both the stored target and the heading must match the stop at x = 6, z = -4; a passenger
    // still steering for its old dock point would fail the second check. Height is not compared.
    EXPECT_NEAR(passenger->Target().x, 6.0f, 0.05f);
    EXPECT_NEAR(passenger->Target().z, -4.0f, 0.05f);
    std::optional<glm::vec3> heading = LevelScene::Heading(*passenger);
    ASSERT_TRUE(heading.has_value());
    EXPECT_NEAR(heading->x, 6.0f, 0.05f);
    EXPECT_NEAR(heading->z, -4.0f, 0.05f);
    EXPECT_EQ(LevelScene::MaterialOf(*passenger).Name, "Normal1");
  }
}

TEST_F(DockComponentTest, DebugDocksWritesOneLinePerSlotWithTheSlotAsContext) {
  DockComponent* dock = Dock(2);
  Hold(dock->GetDockItems()[0], Color2_Blue, 2);

  dock->DebugDocks();

  std::vector<std::string> lines;
  std::vector<std::string> contexts;
  for (const LogEntry& e : level.harness.log->Entries()) {
    // Keeps entries that start with the prefix, so other log output does not disturb the
    // comparison. Text and context are pushed together and stay paired by index.
    if (e.text.rfind("Waiting at dock: ", 0) != 0) continue;
    lines.push_back(e.text);
    contexts.push_back(e.context);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Waiting at dock: Slot0: 2, type: Color2_Blue",
                                             "Waiting at dock: Slot1: 0, type: None"}));
  EXPECT_EQ(contexts, (std::vector<std::string>{"Slot0", "Slot1"}));
}

}  // namespace
}  // namespace curbside
