/*
 * Checks how an emptied stack gets four new passengers: which colour they take, where they come
 * from and how they move into the cell. The fixture lays out a four by four board of empty stacks
 * and opens the level; Refill then empties one stack, runs the refill and returns the colour. That
 * colour comes from the column's queue if it has one, else from the prepared stacks, else from a
 * random draw that is kept for a run of refills. The later tests follow the passengers from the
 * pool or the template to their places, looking both at their transforms and at the offset their
 * animators draw them with.
 */
#include "flow/BlockRefill.h"

#include <gtest/gtest.h>

#include <vector>

#include "flow/TurnScene.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"

namespace curbside {
namespace {

using testing::TurnScene;
using Colour = ItemTypesEnum;

// A board of empty stacks to refill: columns 0 to 3, rows 0 to 3, the level open.
class BlockRefillTest : public ::testing::Test {
 protected:
  BlockRefillTest() {
    // Row 0 is marked as the front row, and the last argument gives each stack no passengers. The
    // stacks are in place before Begin opens the level.
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 4; ++y) cells[x][y] = s.Stack(x, y, Colour::Color1_Pink, y == 0, 0);
    s.Begin();
  }

  // Refills the empty stack on (x, y) and gives the colour its passengers got.
  Colour Refill(int x, int y, float delay = 0.36f) {
    ItemContainer& stack = *cells[x][y];
    // The same cell may be refilled more than once in a test, and the check below wants exactly
    // four passengers, so earlier ones leave the list first.
    stack.Items.clear();
    s.controls->AddNewCharactersToBlock(stack, delay);
    EXPECT_EQ(stack.Items.size(), 4u);
    const Colour colour = stack.GetItemType();
    // One refill has one colour: each passenger must agree with the type the stack reports.
    for (ItemComponent* p : TurnScene::Passengers(stack)) EXPECT_EQ(p->ItemType, colour);
    return colour;
  }

  TurnScene s;
  ItemContainer* cells[4][4] = {};
};

TEST_F(BlockRefillTest, ColumnQueueComesFirstThenThePreparedStacks) {
  s.level->OffScreenItems[0] = {Colour::Color3_Yellow, Colour::Color4_Red};
  s.level->PreStacksList = {{Colour::Color5_Purple, 5}};

  EXPECT_EQ(Refill(0, 0), Colour::Color3_Yellow);
  EXPECT_EQ(Refill(1, 0), Colour::Color5_Purple) << "another column: nothing queued there";
  EXPECT_EQ(Refill(0, 1), Colour::Color4_Red);
  EXPECT_EQ(Refill(0, 2), Colour::Color5_Purple) << "the column's queue is used up";
  EXPECT_TRUE(s.level->OffScreenItems[0].empty());
  ASSERT_EQ(s.level->PreStacksList.size(), 1u);
  // Two of the four refills used the prepared stack, so 5 - 2 = 3 are left; the two served by the
  // column's queue did not touch it.
  EXPECT_EQ(s.level->PreStacksList[0].Count, 3);
}

TEST_F(BlockRefillTest, PreparedStackIsRemovedOnlyWhenItsCountReachesExactlyZero) {
  struct Case {
    std::vector<LevelHandler::PreStacks> list;
    std::vector<Colour> colours;
    std::vector<std::int32_t> countsLeft;
  };
  const Colour blue = Colour::Color2_Blue, red = Colour::Color4_Red;
  // The count goes down by one per refill and is then compared with zero. Blue at 3 goes 2, 1, 0
  // and is removed, so red serves the fourth refill and its 1 runs out as well. Blue at 0 becomes
  // -1 at once, never meets zero again and keeps red waiting: four refills leave -4 and 1.
  const Case cases[] = {
      {{{blue, 3}, {red, 1}}, {blue, blue, blue, red}, {}},
      {{{blue, 0}, {red, 1}}, {blue, blue, blue, blue}, {-4, 1}},
      {{{blue, -2}}, {blue, blue, blue, blue}, {-6}},
  };
  for (const Case& c : cases) {
    s.level->PreStacksList = c.list;
    std::vector<Colour> got;
    for (int x = 0; x < 4; ++x) got.push_back(Refill(x, 1));
    EXPECT_EQ(got, c.colours);
    std::vector<std::int32_t> left;
    for (const auto& p : s.level->PreStacksList) left.push_back(p.Count);
    EXPECT_EQ(left, c.countsLeft);
  }
}

// The first refill draws and the next two reuse its colour, so a groupCount of 2 makes a run of
// three refills.
TEST_F(BlockRefillTest, DrawnColourLastsGroupCountMoreRefillsThenIsDrawnAgain) {
  s.controls->groupCount = 2;
  Random::Shared().InitState(11);
  const Colour first = Refill(1, 1);
  // Copying the generator takes a snapshot of its state. Numbers are then pulled from copies only,
  // so the comparison does not advance the shared generator.
  const Random afterDraw = Random::Shared();
  EXPECT_EQ(Refill(2, 1), first);
  EXPECT_EQ(Refill(3, 1), first);
  Random stillAfterDraw = Random::Shared(), expected = afterDraw;
  EXPECT_EQ(stillAfterDraw.NextUInt(), expected.NextUInt()) << "no draw within the run";

  // The returned colour is ignored because a new draw may give the same one again; the generator's
  // state shows the draw for certain.
  Refill(1, 2);
  Random now = Random::Shared(), unchanged = afterDraw;
  EXPECT_NE(now.NextUInt(), unchanged.NextUInt()) << "the fourth refill draws again";
}

TEST_F(BlockRefillTest, OverrideInTheMiddleOfARunRecoloursTheRestOfIt) {
  s.controls->groupCount = 2;
  const Colour drawn = Refill(1, 1);
  // The queued colour must differ from the drawn one, or the override could not be told from the
  // run simply going on.
  const Colour queued = drawn == Colour::Color3_Yellow ? Colour::Color4_Red : Colour::Color3_Yellow;
  // Only column 0 has a queue, so the refill in column 1 below can get this colour from the run
  // alone.
  s.level->OffScreenItems[0] = {queued};

  EXPECT_EQ(Refill(0, 1), queued);
  EXPECT_EQ(Refill(1, 2), queued) << "the last refill of the run keeps the overriding colour";
}

TEST_F(BlockRefillTest, PassengersAppearBehindTheStackAndSlideInAfterTheDelay) {
  // A prepared stack with a count of 1 fixes the colour, so the record and the looks can be
  // checked against blue without a random draw.
  s.level->PreStacksList = {{Colour::Color2_Blue, 1}};
  ItemContainer& stack = *cells[2][0];  // front row: a look set after joining would be the active one
  const glm::vec3 p = stack.transform().Position();
  const std::size_t pooled = s.level->CharacterPool.size();
  GameObject* firstPooled = s.level->CharacterPool.front().Get();

  s.controls->AddNewCharactersToBlock(stack, 0.36f);
  const auto passengers = TurnScene::Passengers(stack);
  ASSERT_EQ(passengers.size(), 4u);
  EXPECT_EQ(s.level->CharacterPool.size(), pooled - 4);
  // The pool is used from its front, so the first passenger is the object that stood first before
  // the refill.
  EXPECT_EQ(&passengers[0]->gameObject(), firstPooled);
  const glm::vec2 offsets[] = {{-0.25f, -0.25f}, {-0.25f, 0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}};
  for (int i = 0; i < 4; ++i) {
    const ItemComponent& item = *passengers[static_cast<std::size_t>(i)];
    const glm::vec3 at = item.transform().Position();
    EXPECT_NEAR(at.x, p.x + offsets[i].x, 1e-4f);
    // They start 8 units further along z than their places and face down z, towards the front row.
    EXPECT_NEAR(at.z, p.z + 8.0f + offsets[i].y, 1e-4f);
    EXPECT_NEAR(item.transform().Forward().z, -1.0f, 1e-4f);
    EXPECT_EQ(item.gameObject().Parent(), &stack.gameObject());
    EXPECT_TRUE(item.gameObject().ActiveInHierarchy());
    EXPECT_EQ(TurnScene::LookOf(item), "Normal1") << "its colour's look, set before it joins the stack";
  }
  const GridHelpers::GridItem* record = s.level->Grid().GetGridItem(stack.GetGridPos());
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->Free);
  EXPECT_EQ(record->ItemType, Colour::Color2_Blue);

  // 0.35 s is just short of the 0.36 s delay, so the first passenger is still at its start: 8 -
  // 0.25 = 7.75 from the stack's centre.
  s.h.Seconds(0.35);
  EXPECT_NEAR(passengers[0]->transform().Position().z, p.z + 7.75f, 1e-4f) << "still waiting for the delay";
  EXPECT_TRUE(passengers[0]->GetAnimator()->Enabled());
  s.h.Seconds(0.53);  // 0.88 s: 0.36 s delay + 0.5 s slide
  for (int i = 0; i < 4; ++i) {
    const ItemComponent& item = *passengers[static_cast<std::size_t>(i)];
    EXPECT_NEAR(item.transform().Position().z, p.z + offsets[i].y, 1e-4f);
    EXPECT_FALSE(item.GetAnimator()->Enabled());
  }
}

// Drawn, the passengers drop into the cell from above instead of sliding in from behind: hidden
// until the slide begins, each falling onto its place a little after the one before, landing
// with a squash, all by the slide's end.
TEST_F(BlockRefillTest, RefilledPassengersAreDrawnDroppingOntoTheirPlacesAndLandingByTheSlidesEnd) {
  ItemContainer& stack = *cells[1][2];
  s.controls->AddNewCharactersToBlock(stack, 0.36f);
  const auto passengers = TurnScene::Passengers(stack);
  ASSERT_EQ(passengers.size(), 4u);
  std::vector<glm::vec3> place;
  // The objects themselves wait 8 units behind the stack, so taking 8 from z gives the places they
  // will end on.
  for (const ItemComponent* p : passengers) place.push_back(p->transform().Position() - glm::vec3(0, 0, 8));
  // What is seen is the object's position plus the animator's offset; the two differ while the
  // drop is drawn.
  auto drawn = [](const ItemComponent& p) { return p.transform().Position() + p.GetAnimator()->GlideOffset(); };

  s.h.Seconds(0.3);
  for (const ItemComponent* p : passengers) EXPECT_EQ(p->GetAnimator()->GlideScale(), 0.0f) << "not shown yet";
  s.h.Seconds(0.1);  // 0.4 s: the first has set off
  EXPECT_EQ(passengers[0]->GetAnimator()->GlideScale(), 1.0f);
  const glm::vec3 falling = drawn(*passengers[0]);
  EXPECT_GT(falling.y, place[0].y + 1.0f) << "above its cell";
  EXPECT_NEAR(falling.x, place[0].x, 1e-4f);
  EXPECT_NEAR(falling.z, place[0].z, 1e-4f) << "over its own place, not behind the stack";
  EXPECT_GT(drawn(*passengers[3]).y, falling.y) << "the last one a little behind";

  // A squash is short, so it is looked for in each frame and remembered per passenger instead of
  // being read once at the end.
  std::vector<bool> squashed(4, false);
  for (int frame = 0; frame < 30; ++frame) {  // to 0.9 s, past the slide's end at 0.86 s
    s.h.Frames(1);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_GE(drawn(*passengers[i]).y, place[i].y - 1e-4f) << "never below its cell";
      if (passengers[i]->GetAnimator()->SquashAge() >= 0.0f) {
        squashed[i] = true;
        EXPECT_NEAR(drawn(*passengers[i]).y, place[i].y, 1e-4f) << "squashes once it has landed";
      }
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(squashed[i]) << i;
    // Exact equality is meant here: the slide must end on the place itself and leave no remainder
    // of the drawn offset.
    EXPECT_EQ(passengers[i]->transform().Position(), place[i]);
    EXPECT_EQ(drawn(*passengers[i]), place[i]);
    EXPECT_LT(passengers[i]->GetAnimator()->SquashAge(), 0.0f) << "the landing is over with the slide";
  }
}

TEST_F(BlockRefillTest, EmptyPoolMakesNewPassengersFromTheTemplate) {
  s.level->CharacterPool.clear();
  const std::int32_t named = ItemComponent::Number();
  ItemContainer& stack = *cells[1][1];

  s.controls->AddNewCharactersToBlock(stack, 0.0f);
  ASSERT_EQ(stack.Items.size(), 4u);
  // A name takes the counter's value before it goes up. Starting at 10, the four are Item_10 to
  // Item_13 and the counter ends at 14, hence + 4 here and + 3 in the last name.
  EXPECT_EQ(ItemComponent::Number(), named + 4);
  EXPECT_EQ(stack.Items.back()->gameObject().Name(), "Item_" + std::to_string(named + 3));
}

}  // namespace
}  // namespace curbside
