/*
 * Follows a stack of passengers from its creation out of JSON data, through colouring and
 * highlighting, to the three ways it can be emptied: to the bus stop, into a dock slot, or onto
 * the next cell. A typical test spawns stacks, calls BuildGrid to give them colours and grid
 * records, keeps the passenger pointers, and then moves the stack. The pointers have to be taken
 * before the move, because the stack's own list is empty afterwards. Container and record changes
 * are checked straight after the call, whereas walks, slides and pooling need the harness to run
 * frames first.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "LevelSceneFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/OutlineEffect.h"
#include "transport/BusStopComponent.h"

namespace curbside {
namespace {

using enum ItemTypesEnum;
using testing::LevelScene;

// Googletest builds a new fixture object for each test, so the scene, grid, pool and log start
// afresh and cells can be reused between tests.
class ItemContainerTest : public ::testing::Test {
 protected:
  // A three-point slot of one row (points at x = 9, 10, 11), away from the board.
  DockComponent::DockItem& ThreePointSlot() {
    dock = level.SpawnDock({LevelScene::SlotJson("Dock/Slot", {10, 0, 10}, {2, 1, 1}, {{"PointCounts", {3, 1, 1}}})});
    level.harness.Frames(1);  // the dock builds its records before its first tick
    EXPECT_EQ(dock->GetDockItems().size(), 1u);
    // The caller gets the dock's own record, not a copy, so later moves into the slot show up in
    // this reference. Each call spawns another dock, so call it once per test and keep the result.
    return dock->GetDockItems().front();
  }
  // The index must be below the slot's point count, since it is not checked here.
  static glm::vec3 PointOf(const DockComponent::DockItem& slot, int index) {
    return slot.DockItemComp->Points()[static_cast<std::size_t>(index)]->transform().Position();
  }

  LevelScene level;
  // Stays null until ThreePointSlot spawns the dock.
  DockComponent* dock = nullptr;
};

// Compares only x and z, so the height of the goal does not matter. The ASSERT leaves this helper
// but not the calling test, which goes on with its next passenger.
void ExpectHeadingXZ(const ItemComponent& passenger, glm::vec3 goal, const char* what) {
  std::optional<glm::vec3> heading = LevelScene::Heading(passenger);
  ASSERT_TRUE(heading.has_value()) << what << ": no walk started";
  EXPECT_NEAR(heading->x, goal.x, 0.05f) << what;
  EXPECT_NEAR(heading->z, goal.z, 0.05f) << what;
}

TEST_F(ItemContainerTest, CreationGathersTheActivePassengersBelowTheStackInHierarchyOrderWithoutColour) {
  nlohmann::json stack = LevelScene::StackJson(0, 0, {{-0.2f, 0, 0}});
  nlohmann::json nested = {{"name", "Group"}, {"children", {LevelScene::PassengerJson({0, 0, 0.2f}, "Nested")}}};
  nlohmann::json hidden = LevelScene::PassengerJson({0.2f, 0, 0}, "Hidden");
  hidden["active"] = false;
  stack["children"].push_back(nested);
  stack["children"].push_back(hidden);
  // Added after the nested group and the hidden passenger, so the order of the result shows
  // whether the search walks the children in sequence.
  stack["children"].push_back(LevelScene::PassengerJson({0.2f, 0, 0.2f}, "Last"));

  ItemContainer* container = level.SpawnStack(stack);

  std::vector<ItemComponent*> items = LevelScene::Passengers(*container);
  ASSERT_EQ(items.size(), 3u) << "the inactive passenger is not part of the stack";
  EXPECT_EQ(items[0]->gameObject().Parent(), &container->gameObject());
  EXPECT_EQ(items[1]->gameObject().Parent()->Name(), "Group");
  // The stack's centre is at z = 0.5 and this passenger sits 0.2 further, so 0.7 identifies
  // "Last"; the hidden one would be at 0.5.
  EXPECT_NEAR(items[2]->transform().Position().z, 0.7f, 1e-5f) << "hierarchy order: the last child comes last";
  for (ItemComponent* passenger : items) EXPECT_EQ(passenger->ItemType, None) << "data said red; the stack uncolours";
  EXPECT_EQ(container->GetItemType(), None);
}

TEST_F(ItemContainerTest, CreationSwitchesTheOutlineOffAndOnlyABackStackWithAColliderStartsUnpickable) {
  struct Case {
    bool exitGroup;
    bool collider;
    bool canPick;
    bool colliderKept;
  };
  const Case cases[] = {
      {false, true, false, true},
      {true, true, true, false},  // front-row stacks are never managed
      {false, false, true, false},
  };
  // Each case gets its own column, so the stacks do not share a cell.
  int x = 0;
  for (const Case& c : cases) {
    nlohmann::json extra = {{{"type", "OutlineEffect"}}};
    if (c.collider) extra.push_back({{"type", "BoxCollider"}});
    ItemContainer* stack =
        level.SpawnStack(LevelScene::StackJson(x++, 0, {{0, 0, 0}}, {{"ExitGroup", c.exitGroup}}, extra));
    SCOPED_TRACE(::testing::Message() << "ExitGroup " << c.exitGroup << ", collider " << c.collider);
    EXPECT_EQ(stack->CanPick, c.canPick);
    // Collider() is not the same as having a BoxCollider: in the second case the object has one,
    // but the stack reports null because it does not manage it.
    EXPECT_EQ(stack->Collider() != nullptr, c.colliderKept);
    EXPECT_FALSE(stack->gameObject().GetComponent<OutlineEffect>()->Enabled());
  }
}

TEST_F(ItemContainerTest, APrePlacedRedStackStaysRedWhateverColourTheSetUpPasses) {
  ItemContainer* preset = level.SpawnStack(LevelScene::StackJson(
      0, 1, {{-0.2f, 0, 0}, {0.2f, 0, 0}}, {{"PrePlaced", true}, {"PrePlacedItemType", "Color4_Red"}}));
  ItemContainer* drawn = level.SpawnStack(LevelScene::StackJson(1, 1, {{0, 0, 0}}));
  ItemContainer* front = level.SpawnStack(LevelScene::StackJson(2, 0, {{0, 0, 0}}, {{"ExitGroup", true}}));

  // No grid is built here; the set-up call alone gives the colours. All three stacks were
  // uncoloured at creation, so what is read below comes from these calls.
  preset->InitOnLevelLoad(Color2_Blue);
  drawn->InitOnLevelLoad(Color2_Blue);
  front->InitOnLevelLoad(Color3_Yellow);

  for (ItemComponent* p : LevelScene::Passengers(*preset)) {
    EXPECT_EQ(p->ItemType, Color4_Red);
    // Material names count from 0 while the colour names count from 1, so Color4_Red wears
    // "Normal3" and Color2_Blue "Normal1".
    EXPECT_EQ(LevelScene::MaterialOf(*p).Name, "Normal3");
  }
  EXPECT_EQ(preset->GetItemType(), Color4_Red);
  EXPECT_EQ(drawn->GetItemType(), Color2_Blue);
  EXPECT_EQ(LevelScene::MaterialOf(*LevelScene::Passengers(*drawn)[0]).Name, "Normal1");
  EXPECT_EQ(LevelScene::MaterialOf(*LevelScene::Passengers(*front)[0]).Name, "Active2")
      << "a front-row stack is coloured with the highlight";
}

TEST_F(ItemContainerTest, InitOnLevelLoadOnAnEmptyStackLeavesThePassengersThatLeftItAlone) {
  DockComponent::DockItem& slot = ThreePointSlot();
  ItemContainer* stack = level.SpawnStack(LevelScene::StackJson(0, 0, {{-0.2f, 0, 0}, {0.2f, 0, 0}}));
  level.BuildGrid({{stack, Color4_Red}});
  stack->MoveCharactersToDock(slot);  // the passengers are still its children, but no longer its items
  ASSERT_TRUE(stack->Empty());

  stack->InitOnLevelLoad(Color2_Blue);

  EXPECT_TRUE(stack->Empty());
  EXPECT_EQ(stack->GetItemType(), None);
  // A set-up that coloured the children of the object instead of its item list would turn these
  // two blue.
  for (const auto& p : slot.Characters) EXPECT_EQ(p->ItemType, Color4_Red);
}

TEST_F(ItemContainerTest, HighlightSwitchesLookAndPickabilityButNotOfAFrontRowStack) {
  struct Case {
    const char* what;
    bool exitGroup;
    bool activate;
    bool canPick;
    bool highlighted;
  };
  const Case cases[] = {
      {"front row, SetItemActive", true, true, true, true},
      {"front row, ClearActiveItems", true, false, true, false},
      {"back stack, SetItemActive", false, true, true, true},
      {"back stack, ClearActiveItems", false, false, false, false},
  };
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemContainer* stack = level.SpawnStack(LevelScene::StackJson(
        x++, c.exitGroup ? 0 : 1, {{-0.2f, 0, 0}, {0.2f, 0, 0}}, {{"ExitGroup", c.exitGroup}}, {{{"type", "BoxCollider"}}}));
    stack->InitOnLevelLoad(Color2_Blue);
    BoxCollider* collider = stack->gameObject().GetComponent<BoxCollider>();
    // The collider and CanPick are first put into the state opposite to the expected one, so that
    // the checks prove a write and not a leftover value.
    collider->SetEnabled(false);
    stack->CanPick = !c.canPick;
    // For the front row the opposite is wanted: the value must survive both calls, so it starts as
    // true, which is also what the checks expect.
    if (c.exitGroup) stack->CanPick = true;  // front-row stacks keep the value they have

    c.activate ? stack->SetItemActive() : stack->ClearActiveItems();

    EXPECT_EQ(stack->CanPick, c.canPick);
    // So pickability hangs on CanPick and not on the collider. The front-row stack leaves the
    // collider off, as this test set it.
    EXPECT_EQ(collider->Enabled(), !c.exitGroup) << "a managed stack's collider is switched on either way";
    for (ItemComponent* p : LevelScene::Passengers(*stack))
      EXPECT_EQ(LevelScene::MaterialOf(*p).Name, c.highlighted ? "Active1" : "Normal1");
  }
}

TEST_F(ItemContainerTest, MoveToTheBusStopSendsEveryPassengerBusBoundAndFreesTheCell) {
  GameObject* stopObject = level.scene.CreateGameObject("BusStop");
  stopObject->transform().SetPosition({6.0f, 0.0f, -4.0f});
  stopObject->AddComponent<BusStopComponent>();
  ItemContainer* stack = level.SpawnStack(LevelScene::StackJson(0, 0, {{-0.2f, 0, 0}, {0.2f, 0, 0.1f}}));
  // A second stack of the same colour directly behind shows that only the moved stack's own cell
  // is freed.
  ItemContainer* behind = level.SpawnStack(LevelScene::StackJson(0, 1, {{0, 0, 0}}));
  level.BuildGrid({{stack, Color2_Blue}, {behind, Color2_Blue}});
  // Highlights the stack first, so that the "Normal1" check below proves that sending the
  // passengers off takes the highlight away again.
  stack->SetItemActive();
  std::vector<ItemComponent*> passengers = LevelScene::Passengers(*stack);
  level.harness.Frames(1);

  stack->MoveCharactersToBusStop();

  EXPECT_TRUE(stack->Empty());
  EXPECT_TRUE(level.Record({0, 0}).Free);
  EXPECT_EQ(level.Record({0, 0}).ItemType, None);
  EXPECT_FALSE(level.Record({0, 1}).Free);
  // The walks show a heading only after the frames have run; the container and the grid record
  // have already changed by then.
  level.harness.Frames(2);
  for (ItemComponent* p : passengers) {
    EXPECT_TRUE(p->IsGoingToBus());
    EXPECT_EQ(LevelScene::MaterialOf(*p).Name, "Normal1");
    ExpectHeadingXZ(*p, {6.0f, 0.0f, -4.0f}, "to the stop");
  }
}

// A slot holding 2 of its 3 places receives a stack of 3: the front passenger takes point 2,
// the other two have no room, walk to their nearest exit and are pooled 3.5 s later.
TEST_F(ItemContainerTest, AFullDockSlotTurnsTheSurplusAwayToTheExitAndThePool) {
  DockComponent::DockItem& slot = ThreePointSlot();
  ASSERT_EQ(slot.Capacity, 3);
  level.Exit({-8.0f, 0.0f, 2.0f});
  // The second stack is centred at x = 6.5, so this exit is about 5.5 away along x and the other
  // about 14.5.
  level.Exit({12.0f, 0.0f, 2.0f});  // the nearer one for every passenger of the second stack
  ItemContainer* first = level.SpawnStack(LevelScene::StackJson(0, 0, {{0, 0, 0.3f}, {0, 0, -0.3f}}));
  ItemContainer* second = level.SpawnStack(LevelScene::StackJson(6, 0, {{-0.2f, 0, 0.3f}, {0, 0, -0.2f}, {0.2f, 0, 0.1f}}));
  level.BuildGrid({{first, Color4_Red}, {second, Color4_Red}});
  level.harness.Frames(1);
  const std::vector<ItemComponent*> early = LevelScene::Passengers(*first);
  const std::vector<ItemComponent*> late = LevelScene::Passengers(*second);

  first->MoveCharactersToDock(slot);
  ASSERT_EQ(slot.Characters.size(), 2u);
  // The passengers were created with offsets z = 0.3 and then -0.3, so the second one created
  // comes first in the slot.
  EXPECT_EQ(slot.Characters[0].Get(), early[1]) << "lowest world z first";
  EXPECT_FALSE(slot.Free);
  EXPECT_EQ(slot.ItemType, Color4_Red);

  second->MoveCharactersToDock(slot);

  ASSERT_EQ(slot.Characters.size(), 3u);
  // World z is 0.8, 0.3 and 0.6 for the three, so the second goes first and takes the last place;
  // the slot is then full for the other two.
  EXPECT_EQ(slot.Characters[2].Get(), late[1]) << "the passenger with the lowest z takes point 2";
  EXPECT_TRUE(second->Empty());
  EXPECT_FALSE(slot.Free);
  EXPECT_EQ(slot.ItemType, Color4_Red);
  // This differs from the bus stop and next-cell moves, which free the record themselves. Code
  // that empties a stack into the dock cannot rely on the cell becoming free through this call.
  EXPECT_FALSE(level.Record({6, 0}).Free) << "a stack emptied into the dock keeps its grid record";
  EXPECT_EQ(level.Record({6, 0}).ItemType, Color4_Red);

  level.harness.Frames(2);
  ExpectHeadingXZ(*late[1], PointOf(slot, 2), "onto point 2");
  EXPECT_TRUE(late[1]->IsGoingToDock());
  ExpectHeadingXZ(*late[0], {12.0f, 0.0f, 2.0f}, "to the nearest exit");
  ExpectHeadingXZ(*late[2], {12.0f, 0.0f, 2.0f}, "to the nearest exit");

  // Two frames plus 3.3 s stays short of the 3.5 s pooling delay; the further 0.3 s below passes
  // it.
  level.harness.Seconds(3.3);
  for (ItemComponent* p : {late[0], late[2]}) {
    EXPECT_TRUE(p->gameObject().ActiveSelf()) << "still walking away";
    EXPECT_FALSE(level.InPool(*p));
  }
  level.harness.Seconds(0.3);
  for (ItemComponent* p : {late[0], late[2]}) {
    EXPECT_FALSE(p->gameObject().ActiveSelf());
    EXPECT_TRUE(level.InPool(*p));
  }
  // The passenger that found a place must not be caught by the pooling of the surplus.
  EXPECT_FALSE(level.InPool(*late[1]));
}

// Stack of three onto the empty cell in front: ordered by x then z, the passengers land at
// z offsets -0.25, +0.25, -0.25 of the next cell after the delay and a 0.5 s slide.
TEST_F(ItemContainerTest, MoveOntoTheNextCellAlternatesZOffsetsAndHandsThePassengersOver) {
  // An empty stack still has a record that is not free, with colour None, and this is the record
  // the move has to fill in.
  ItemContainer* front = level.SpawnStack(LevelScene::StackJson(0, 0, {}));
  ItemContainer* stack = level.SpawnStack(LevelScene::StackJson(0, 1, {{0.2f, 0, 0.1f}, {-0.2f, 0, 0.3f}, {-0.2f, 0, -0.1f}}));
  level.BuildGrid({{front, None}, {stack, Color3_Yellow}});
  const std::vector<ItemComponent*> p = LevelScene::Passengers(*stack);
  const float frontZ = front->transform().Position().z;  // 0.5

  stack->MoveCharactersToNextItem(*front, 0.36f);

  // Sorting by x puts the two at -0.2 before the one at 0.2, and z decides between those two: -0.1
  // (p[2]) before 0.3 (p[1]).
  const std::vector<ItemComponent*> expectedOrder = {p[2], p[1], p[0]};
  EXPECT_EQ(LevelScene::Passengers(*front), expectedOrder);
  EXPECT_TRUE(stack->Empty());
  // The new parent is set at once, before the slide has begun, so the hierarchy and the item list
  // agree from the start.
  for (ItemComponent* passenger : p) EXPECT_EQ(passenger->gameObject().Parent(), &front->gameObject());
  EXPECT_TRUE(level.Record({0, 1}).Free);
  EXPECT_EQ(level.Record({0, 1}).ItemType, None);
  EXPECT_FALSE(level.Record({0, 0}).Free);
  // The colour travels with the passengers: the target's record takes it over in the same call
  // that frees the source's.
  EXPECT_EQ(level.Record({0, 0}).ItemType, Color3_Yellow);

  // Just under the delay of 0.36 s, so p[0] is still at its starting z of 1.5 + 0.1.
  level.harness.Seconds(0.35);
  EXPECT_NEAR(p[0]->transform().Position().z, 1.6f, 1e-5f) << "the slide waits for its delay";
  // The total is now 0.95 s, past the 0.86 s at which delay and slide are both over.
  level.harness.Seconds(0.6);
  // Both arrays are indexed by creation order, not by hand-over order: p[2] went first (-0.25),
  // p[1] second (+0.25) and p[0] third (-0.25). The x values keep their offsets from the column's
  // centre at 0.5, as the slide changes only z.
  const float expectedZ[] = {frontZ - 0.25f, frontZ + 0.25f, frontZ - 0.25f};
  const float expectedX[] = {0.7f, 0.3f, 0.3f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(p[i]->transform().Position().z, expectedZ[i], 1e-4f) << "passenger " << i;
    EXPECT_NEAR(p[i]->transform().Position().x, expectedX[i], 1e-5f) << "passenger " << i;
  }
}

TEST_F(ItemContainerTest, APassengerStillWalkingIsLeftBehindWhenItsStackMovesOn) {
  ItemContainer* front = level.SpawnStack(LevelScene::StackJson(0, 0, {}));
  ItemContainer* stack = level.SpawnStack(LevelScene::StackJson(0, 1, {{-0.2f, 0, 0}, {0, 0, 0}, {0.2f, 0, 0}}));
  level.BuildGrid({{front, None}, {stack, Color1_Pink}});
  const std::vector<ItemComponent*> p = LevelScene::Passengers(*stack);
  level.harness.Frames(1);
  p[0]->MoveToDestination({0.3f, 0.0f, 9.0f}, false, nullptr);
  level.harness.Frames(2);
  // Without this the test could pass for the wrong reason: the hand-over skips a passenger only
  // while it is walking.
  ASSERT_TRUE(p[0]->Moving);

  stack->MoveCharactersToNextItem(*front, 0.0f);

  const std::vector<ItemComponent*> handedOver = {p[1], p[2]};
  EXPECT_EQ(LevelScene::Passengers(*front), handedOver);
  EXPECT_TRUE(stack->Empty()) << "the walker is in neither stack";
  EXPECT_EQ(p[0]->gameObject().Parent(), &stack->gameObject()) << "the walker is not handed over";
  // With no delay the slide takes 0.5 s, so the two handed-over passengers have arrived by now.
  level.harness.Seconds(0.6);
  // Its stack's centre is z = 1.5 and its goal lies at z = 9, so a larger z means it went on,
  // while a slide would have brought it down to the front cell.
  EXPECT_GT(p[0]->transform().Position().z, 1.5f) << "the walker keeps walking instead of sliding forward";
  EXPECT_NEAR(p[1]->transform().Position().z, 0.25f, 1e-4f) << "the offsets start at -0.25 without the walker";
  EXPECT_NEAR(p[2]->transform().Position().z, 0.75f, 1e-4f);
}

TEST_F(ItemContainerTest, MovesOfAnEmptyStackChangeNeitherTheGridNorTheirTarget) {
  DockComponent::DockItem& slot = ThreePointSlot();
  ItemContainer* empty = level.SpawnStack(LevelScene::StackJson(0, 1, {}));
  ItemContainer* front = level.SpawnStack(LevelScene::StackJson(0, 0, {}));
  level.BuildGrid({{empty, None}, {front, None}});
  // Gives the empty stack's record a colour that it would not have by itself. If one of the moves
  // freed the cell or passed its colour on, the checks below would see it.
  level.level->Grid().ChangeStatus({0, 1}, false, Color2_Blue);

  empty->MoveCharactersToBusStop();  // no bus stop needed: nothing to send
  empty->MoveCharactersToDock(slot);
  empty->MoveCharactersToNextItem(*front, 0.0f);

  EXPECT_FALSE(level.Record({0, 1}).Free);
  EXPECT_EQ(level.Record({0, 1}).ItemType, Color2_Blue);
  EXPECT_FALSE(level.Record({0, 0}).Free);
  EXPECT_EQ(level.Record({0, 0}).ItemType, None);
  EXPECT_TRUE(slot.Free);
  EXPECT_EQ(slot.ItemType, None);
  EXPECT_EQ(level.Errors(), "");
}

TEST_F(ItemContainerTest, DebugStackWritesTheStackColourCountAndTheGridColourAtItsCell) {
  DockComponent::DockItem& slot = ThreePointSlot();
  ItemContainer* stack = level.SpawnStack(LevelScene::StackJson(2, 3, {{-0.2f, 0, 0}, {0, 0, 0}, {0.2f, 0, 0}}));
  level.BuildGrid({{stack, Color2_Blue}});

  stack->DebugStack();
  // Emptying into the dock leaves the grid record alone, which makes the two sources disagree: the
  // second line reports None for the stack but still Color2_Blue for the grid.
  stack->MoveCharactersToDock(slot);
  stack->DebugStack();

  EXPECT_TRUE(level.harness.log->Contains(LogLevel::Info, "Type: Color2_Blue, count: 3, grid: Color2_Blue"));
  EXPECT_TRUE(level.harness.log->Contains(LogLevel::Info, "Type: None, count: 0, grid: Color2_Blue"));
}

}  // namespace
}  // namespace curbside
