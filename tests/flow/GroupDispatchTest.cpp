/*
 * Follows a picked group through its whole turn, from the tap to the obstacles coming back on.
 * Each test builds a small board in a TurnScene, opens the level, taps a stack and then steps
 * frames, because the stages happen at different times. The pick switches the group's obstacles
 * off, the next frame dispatches the group and hands passengers up the columns, the move is
 * counted about half a dispatch delay later, and the turn ends once the board has settled.
 * Expected times are therefore counted from the dispatch frame, at sixty frames a second.
 */
#include "flow/GroupDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "flow/TurnScene.h"

namespace curbside {
namespace {

using testing::EventTrail;
using testing::TurnScene;

// Keeps the order of the passengers, so two readings of the same list can be compared index by
// index.
std::vector<float> Zs(const std::vector<ItemComponent*>& passengers) {
  std::vector<float> z;
  for (const ItemComponent* p : passengers) z.push_back(p->transform().Position().z);
  return z;
}

// Rows nearer the front have a smaller z, so a smaller value means the passenger has moved
// forward. The first list must not be longer than the second. An empty list gives false, so a
// stack that lost its passengers cannot pass as moving.
bool AllBelow(const std::vector<float>& now, const std::vector<float>& before) {
  for (std::size_t i = 0; i < now.size(); ++i)
    if (!(now[i] < before[i])) return false;
  return !now.empty();
}

TEST(GroupDispatch, DispatchDelayGrowsWithTheGroupAndItsSpanOfRows) {
  GridHelpers::GridItem a, b, c;
  a.Pos = {1, 0};
  b.Pos = {1, 1};
  c.Pos = {1, 2};
  EXPECT_FLOAT_EQ(GroupDispatch::DispatchDelay({&a}), 0.36f);
  // Three stacks over rows 0 to 2 add 0.06 s to the single stack's 0.36 s. They are passed out of
  // order to show that the span does not depend on which comes first.
  EXPECT_FLOAT_EQ(GroupDispatch::DispatchDelay({&c, &a, &b}), 0.42f);
}

TEST(GroupDispatch, SingleStackToItsBusMovesTheColumnUpAfterTheDispatchDelay) {
  TurnScene s;
  s.AddBusStop(ItemTypesEnum::Color1_Pink);
  ItemContainer* front = s.Stack(1, 0, ItemTypesEnum::Color1_Pink, true);
  ItemContainer* middle = s.Stack(1, 1, ItemTypesEnum::Color2_Blue);
  ItemContainer* back = s.Stack(1, 2, ItemTypesEnum::Color3_Yellow);
  s.Begin();
  // The passengers are noted before the tap, since the stacks' own lists change hands in the
  // dispatch frame.
  const auto leaving = TurnScene::Passengers(*front);
  const auto blue = TurnScene::Passengers(*middle);
  const auto yellow = TurnScene::Passengers(*back);
  const std::int32_t moves = s.level->Moves;
  const std::size_t pooled = s.level->CharacterPool.size();

  s.Tap(*front);
  EXPECT_FALSE(TurnScene::ObstacleOn(*front)) << "switched off at the pick";
  EXPECT_TRUE(TurnScene::ObstacleOn(*middle));

  s.h.Frames(1);  // the dispatch frame: every stack takes its new passengers at once
  for (ItemComponent* p : leaving) EXPECT_TRUE(p->IsGoingToBus());
  // These lists hold pointers, so equality means the very same passengers moved up, not new ones
  // of the same colour.
  EXPECT_EQ(TurnScene::Passengers(*front), blue);
  EXPECT_EQ(TurnScene::Passengers(*middle), yellow);
  ASSERT_EQ(back->Items.size(), 4u) << "the last stack of the column is refilled";
  EXPECT_EQ(s.level->CharacterPool.size(), pooled - 4);
  const auto refill = TurnScene::Passengers(*back);
  const std::vector<float> blueZ = Zs(blue), refillZ = Zs(refill);
  // Row 2 is centred on z 2.5 and the first passenger stands 0.25 in front of that, which gives
  // 2.25; the refill starts 8 units behind.
  EXPECT_NEAR(refillZ[0], 2.25f + 8.0f, 1e-4f);

  s.h.Frames(10);  // 0.167 s after the dispatch frame
  EXPECT_EQ(s.level->Moves, moves);
  s.h.Frames(1);  // 0.183 s: past dispatch delay x 0.5 = 0.18 s
  EXPECT_EQ(s.level->Moves, moves - 1);

  s.h.Frames(10);  // 0.35 s: the slides have not begun
  // Compared exactly: before the delay is over the objects must not have moved at all.
  EXPECT_EQ(Zs(blue), blueZ);
  EXPECT_EQ(Zs(refill), refillZ);
  s.h.Frames(1);  // 0.367 s: past the 0.36 s delay
  EXPECT_TRUE(AllBelow(Zs(blue), blueZ));
  EXPECT_TRUE(AllBelow(Zs(refill), refillZ));
}

// Where a passenger is drawn: its object's place moved by its animator's glide.
float DrawnZ(const ItemComponent& p) { return p.transform().Position().z + p.GetAnimator()->GlideOffset().z; }

// The drawing of a close-up: the stack a row nearer the front sets off first, each overshoots its
// cell a little, and all are drawn on their cells from the frame their slides end, as before.
TEST(GroupDispatch, ClosingUpStacksAreDrawnSettingOffInTurnAndOvershootingButEndWithTheirSlides) {
  TurnScene s;
  s.AddBusStop(ItemTypesEnum::Color1_Pink);
  ItemContainer* front = s.Stack(1, 0, ItemTypesEnum::Color1_Pink, true);
  const std::vector<ItemContainer*> behind = {s.Stack(1, 1, ItemTypesEnum::Color2_Blue),
                                              s.Stack(1, 2, ItemTypesEnum::Color3_Yellow),
                                              s.Stack(1, 3, ItemTypesEnum::Color4_Red)};
  s.Begin();
  // The passengers are collected before the tap because the dispatch moves them to other stacks;
  // the pointers keep following the same people.
  std::vector<std::vector<ItemComponent*>> stacks;
  for (ItemContainer* stack : behind) stacks.push_back(TurnScene::Passengers(*stack));
  s.Tap(*front);
  s.h.Frames(1);

  // Start and target are read right after the dispatch frame, when the glide exists but nobody has
  // set off. Once the slide is over CurrentGlide is null and the target could no longer be read
  // from it.
  std::vector<float> from, to;
  for (const auto& stack : stacks) {
    from.push_back(stack[0]->transform().Position().z);
    to.push_back(stack[0]->GetAnimator()->CurrentGlide()->to.z);
  }
  // -1 stands for a stack that has not set off yet; otherwise the entry is the frame in which it
  // was first drawn closer to the front.
  std::vector<int> setOff(stacks.size(), -1);
  std::vector<float> lowest = from;
  int slidEnd = -1;
  for (int frame = 0; frame < 60 && slidEnd < 0; ++frame) {
    s.h.Frames(1);
    for (std::size_t i = 0; i < stacks.size(); ++i) {
      const float drawn = DrawnZ(*stacks[i][0]);
      if (setOff[i] < 0 && drawn < from[i] - 1e-4f) setOff[i] = frame;
      // The drawn z falls as a stack comes forward, so its lowest value is the furthest it went
      // past its cell.
      lowest[i] = std::min(lowest[i], drawn);
    }
    // The slide's end is recognised by the object, not its drawing, standing exactly on the
    // target. The loop stops in that frame, so the checks below see the first frame after the
    // slide.
    if (stacks[0][0]->transform().Position().z == to[0]) slidEnd = frame;
  }
  ASSERT_GE(slidEnd, 0);
  EXPECT_LT(setOff[0], setOff[1]);
  EXPECT_LT(setOff[1], setOff[2]);
  for (std::size_t i = 0; i < stacks.size(); ++i) {
    // Passing the target by more than 0.03 has to be visible in the drawing; the object's own
    // position does not show it.
    EXPECT_LT(lowest[i], to[i] - 0.03f) << "stack " << i << " overshoots its cell";
    for (const ItemComponent* p : stacks[i]) {
      EXPECT_EQ(p->GetAnimator()->CurrentGlide(), nullptr);
      EXPECT_EQ(DrawnZ(*p), p->transform().Position().z) << "stack " << i << " on its cell at the slide's end";
    }
  }
  // Only the nearest stack was used to find the end, so the furthest one is checked here for the
  // same frame.
  EXPECT_EQ(stacks[2][0]->transform().Position().z, to[2]) << "every slide ends in that frame";
}

TEST(GroupDispatch, CompactionJumpsTenStacklessCellsButNotEleven) {
  struct Case {
    int gap;
    bool moves;
  };
  for (const Case c : {Case{10, true}, Case{11, false}}) {
    TurnScene s;
    s.AddBusStop(ItemTypesEnum::Color1_Pink);
    ItemContainer* front = s.Stack(0, 0, ItemTypesEnum::Color1_Pink, true);
    // The gap counts the rows without a stack between the two: a gap of 10 puts the far stack in
    // row 11, a gap of 11 in row 12.
    ItemContainer* far = s.Stack(0, c.gap + 1, ItemTypesEnum::Color2_Blue);
    s.Begin();
    const auto blue = TurnScene::Passengers(*far);

    s.Tap(*front);
    s.h.Frames(1);
    EXPECT_EQ(TurnScene::Passengers(*front) == blue, c.moves) << "gap " << c.gap;
    EXPECT_EQ(TurnScene::Passengers(*far) == blue, !c.moves) << "gap " << c.gap;
    // Four passengers are there in both cases, so the size alone cannot tell a jump from a refill;
    // the two comparisons above do.
    EXPECT_EQ(front->Items.size(), 4u) << "filled by the far stack or by a refill";
  }
}

TEST(GroupDispatch, GroupWithNeitherBusNorDockSlotStaysButSpendsTheMove) {
  TurnScene s;
  // The only bus is blue and there is no dock, so the pink group has nowhere to go.
  s.AddBusStop(ItemTypesEnum::Color2_Blue);
  ItemContainer* front = s.Stack(0, 0, ItemTypesEnum::Color1_Pink, true);
  s.Begin();
  EventTrail events;
  const auto pink = TurnScene::Passengers(*front);
  const std::int32_t moves = s.level->Moves;

  s.Tap(*front);
  // The pick itself is accepted: it sets the last click, plays the sound and gives the light
  // haptic, unlike a refused one.
  EXPECT_FLOAT_EQ(s.controls->LastClick(), s.LevelTime());
  EXPECT_EQ(events.seen, std::vector<std::string>{"ItemClicked"});
  EXPECT_EQ(s.HapticRequests(), std::vector<HapticPreset>{HapticPreset::LightImpact});
  EXPECT_EQ(s.PickUpSounds(), 1);

  s.h.Seconds(0.5);
  EXPECT_EQ(TurnScene::Passengers(*front), pink);
  for (ItemComponent* p : pink) EXPECT_FALSE(p->Moving);
  EXPECT_EQ(s.level->Moves, moves - 1);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"ItemClicked", "RoundEnded"}));
  s.h.Seconds(1.0);
  EXPECT_EQ(s.controls->RunningDispatches(), 0);
  // The group still stands on its cell, so its obstacle must come back although nobody left.
  EXPECT_TRUE(TurnScene::ObstacleOn(*front));
}

TEST(GroupDispatch, GroupWithoutItsBusWalksIntoADockSlotLaidOutForIt) {
  TurnScene s;
  s.AddBusStop(ItemTypesEnum::Color2_Blue);
  s.AddDock(false);
  ItemContainer* front = s.Stack(0, 0, ItemTypesEnum::Color1_Pink, true);
  ItemContainer* second = s.Stack(0, 1, ItemTypesEnum::Color1_Pink);
  s.Begin();
  DockComponent::DockItem& slot = s.dock->GetDockItems().at(0);
  const std::size_t pointsBefore = slot.DockItemComp->Points().size();
  // Both pink stacks form one region, so a tap on the second picks up the front one too and 4 + 4
  // = 8 passengers are expected in the slot.
  auto pink = TurnScene::Passengers(*front);
  for (ItemComponent* p : TurnScene::Passengers(*second)) pink.push_back(p);

  s.Tap(*second);
  // The slot is laid out at the pick itself, before any frame has dispatched the group.
  EXPECT_GT(slot.DockItemComp->Points().size(), pointsBefore) << "laid out again for the group's 8 passengers";
  EXPECT_FALSE(TurnScene::ObstacleOn(*front));
  EXPECT_FALSE(TurnScene::ObstacleOn(*second));
  s.h.Frames(2);  // dispatch, then the walks start
  EXPECT_EQ(slot.ItemType, ItemTypesEnum::Color1_Pink);
  EXPECT_EQ(slot.Characters.size(), 8u);
  for (ItemComponent* p : pink) EXPECT_TRUE(p->IsGoingToDock());
  EXPECT_EQ(front->Items.size(), 4u) << "both emptied stacks are refilled";
  EXPECT_EQ(second->Items.size(), 4u);
}

// Passengers already walking to the bus (an earlier turn's, the dock's) board it too, so they
// count towards filling it; a bus that will fill leaves the level to the objective and the next bus.
TEST(GroupDispatch, LastMoveFailsUnlessTheWaitingBusWillFill) {
  struct Case {
    const char* what;
    std::optional<ItemTypesEnum> bus;  // none: no bus stop at all
    int alreadyIn;
    std::int32_t moves;
    std::vector<std::string> lines;  // expected in order; "" marks "no check at all"
    bool fails;
    int onTheWay = 0;  // passengers of the bus's colour walking to it when the group is picked
  };
  const ItemTypesEnum pink = ItemTypesEnum::Color1_Pink;
  const ItemTypesEnum blue = ItemTypesEnum::Color2_Blue;
  // The numbers turn on a bus that fills at eight: 3 inside and 4 going make 7 and fail, 4 and 4
  // make 8 and pass. With walkers, 1 + 4 + 3 fills it and 1 + 4 + 2 does not. A group of another
  // colour adds nothing, yet 2 inside and 6 on the way still fill it.
  const Case cases[] = {
      {"bus of another colour", blue, 0, 1,
       {"Check failure", "going to bus: False, going: 0, current: 0 should fail: True",
        "Fail, because guys are not even going to bus"},
       true},
      {"bus left short", pink, 3, 1,
       {"Check failure", "going to bus: True, going: 4, current: 3 should fail: True", "Fail, because bus not full"},
       true},
      {"bus filled", pink, 4, 1, {"Check failure", "going to bus: True, going: 4, current: 4 should fail: False"}, false},
      {"bus filled with those on the way", pink, 1, 1,
       {"Check failure", "going to bus: True, going: 4, current: 1 should fail: False"}, false, 3},
      {"bus left short with those on the way", pink, 1, 1,
       {"Check failure", "going to bus: True, going: 4, current: 1 should fail: True", "Fail, because bus not full"},
       true, 2},
      {"another colour while those on the way fill the bus", blue, 2, 1,
       {"Check failure", "going to bus: False, going: 0, current: 2 should fail: False"}, false, 6},
      {"no bus at the stop", std::nullopt, 0, 1, {"Check failure", "Fail, because no bus"}, true},
      {"not the last move", blue, 0, 2, {}, false},
  };
  for (const Case& c : cases) {
    TurnScene s;
    if (c.bus) s.AddBusStop(*c.bus);
    ItemContainer* front = s.Stack(0, 0, pink, true);
    s.Begin();
    for (int i = 0; i < c.alreadyIn; ++i) s.stop->CurrentBus()->IncreaseCount(*s.LoosePassenger(pink));
    for (int i = 0; i < c.onTheWay; ++i) {
      // The bus colour is read without a check, so a case without a bus must keep both passenger
      // counts at zero.
      ItemComponent* walker = s.LoosePassenger(*c.bus);
      // They start well away from the stop so that they are still walking, not yet aboard, when
      // the group is picked.
      walker->transform().SetPosition(TurnScene::kStop + glm::vec3(3.0f, 0.0f, 6.0f));
      walker->MoveToDestination(TurnScene::kStop, true, nullptr);
    }
    s.level->Moves = c.moves;
    EventTrail events;
    s.h.log->Clear();

    s.Tap(*front);
    // The check runs in the dispatch frame, before the move is counted, so the last move is the
    // one picked with Moves at 1. With 2 left no check is logged.
    s.h.Frames(1);
    std::vector<std::string> checks;
    // Other log lines are dropped and the order is kept, so the list also proves in which sequence
    // the check reports.
    for (const std::string& line : s.h.log->Texts())
      if (line.rfind("Check", 0) == 0 || line.rfind("going to bus", 0) == 0 || line.rfind("Fail,", 0) == 0)
        checks.push_back(line);
    EXPECT_EQ(checks, c.lines) << c.what;
    const bool failed = std::find(events.seen.begin(), events.seen.end(), "Failed(0)") != events.seen.end();
    EXPECT_EQ(failed, c.fails) << c.what;
    EXPECT_EQ(s.level->IsFailed(), c.fails) << c.what;
  }
}

// A full bus can leave and the next one come before the last move is counted (a large group
// counts its move up to half a second after the dispatch); that bus found a move left, so the
// count itself checks it, and a level with nothing in the dock to fill it fails.
TEST(GroupDispatch, LastMoveCountedAfterTheNextBusCameChecksThatBus) {
  TurnScene s;
  s.AddBusStop(ItemTypesEnum::Color1_Pink);
  ItemContainer* front = s.Stack(0, 0, ItemTypesEnum::Color1_Pink, true);
  s.Begin();
  // Four aboard and the four of the group make the bus full, so the check at the dispatch finds
  // nothing to fail.
  for (int i = 0; i < 4; ++i) s.stop->CurrentBus()->IncreaseCount(*s.LoosePassenger(ItemTypesEnum::Color1_Pink));
  s.level->Moves = 1;

  s.Tap(*front);
  s.h.Frames(1);
  ASSERT_FALSE(s.level->IsFailed()) << "this group fills the bus";
  // The next bus arrives in the gap between the dispatch and the counting of the move, while Moves
  // is still 1.
  s.stop->SpawnNewBus();
  ASSERT_FALSE(s.level->IsFailed()) << "the new bus still sees the move";
  ASSERT_EQ(s.level->Moves, 1);

  // Half a second is well past the 0.18 s at which a single stack's move is counted.
  s.h.Frames(30);
  EXPECT_EQ(s.level->Moves, 0);
  EXPECT_TRUE(s.level->IsFailed());
}

TEST(GroupDispatch, TutorialRefusesOtherColoursWithoutSpendingAMove) {
  TurnScene s;
  s.AddTutorial(ItemTypesEnum::Color2_Blue);
  ItemContainer* pink = s.Stack(0, 0, ItemTypesEnum::Color1_Pink, true);
  ItemContainer* blue = s.Stack(1, 0, ItemTypesEnum::Color2_Blue, true);
  s.Begin();
  // The trail starts after the level has opened, so it holds only what the taps cause.
  EventTrail events;
  s.h.log->Clear();

  s.Tap(*pink);
  EXPECT_EQ(s.h.log->Texts(), std::vector<std::string>{"required color: Color2_Blue"});
  EXPECT_EQ(s.HapticRequests(), std::vector<HapticPreset>{HapticPreset::HeavyImpact});
  EXPECT_EQ(s.controls->RunningDispatches(), 0);
  EXPECT_TRUE(events.seen.empty());
  // A refused pick must leave the obstacle alone, since no turn will run to switch it back on.
  EXPECT_TRUE(TurnScene::ObstacleOn(*pink));

  // No wait is needed between the taps, because a refusal does not set the last click that holds
  // back the next pick.
  s.Tap(*blue);
  EXPECT_EQ(events.seen, std::vector<std::string>{"ItemClicked"});
  EXPECT_EQ(s.controls->RunningDispatches(), 1);
}

TEST(GroupDispatch, SettlePollGivesUpAfterTwentySecondsAndNamesWhoIsStillMoving) {
  TurnScene s;
  s.AddBusStop(ItemTypesEnum::Color1_Pink);
  ItemContainer* front = s.Stack(0, 0, ItemTypesEnum::Color1_Pink, true);
  ItemContainer* behind = s.Stack(0, 1, ItemTypesEnum::Color2_Blue);
  s.Begin();
  // A passenger that claims to walk for ever: its own tick (arrival, fail-safe) never runs.
  ItemComponent* stuck = s.LoosePassenger(ItemTypesEnum::Color3_Yellow);
  stuck->SetEnabled(false);
  stuck->Moving = true;

  s.Tap(*front);
  s.h.Frames(1);
  const float dispatched = s.LevelTime();
  float gaveUp = -1.0f;
  // The loop ends at 25 s of frames, a little beyond the expected 20.18 s, so a poll that never
  // gives up fails the test instead of hanging it.
  for (int i = 0; i < 25 * 60 && gaveUp < 0.0f; ++i) {
    s.h.Frames(1);
    if (s.h.log->Contains("navmesh failsafe")) gaveUp = s.LevelTime() - dispatched;
    if (gaveUp < 0.0f) {
      EXPECT_FALSE(TurnScene::ObstacleOn(*front)) << "obstacle back on while the board still walks";
    }
  }
  // The move is counted at 0.18 s, then 200 polls of 0.1 s.
  EXPECT_NEAR(gaveUp, 0.18f + 20.0f, 0.05f);
  EXPECT_TRUE(s.h.log->Contains("moving: True, going to dock: False, to bus: False"));
  // The log must name the very passenger that was stuck, both in the line and as the entry's
  // context.
  const std::string line = "> moving: " + stuck->gameObject().Name();
  const auto& entries = s.h.log->Entries();
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.text == line; });
  ASSERT_NE(it, entries.end());
  EXPECT_EQ(it->context, stuck->gameObject().Name());

  // Giving up does not end the turn in the same frame, so some time passes before the obstacles
  // are checked.
  s.h.Seconds(0.8);
  EXPECT_EQ(s.controls->RunningDispatches(), 0);
  EXPECT_TRUE(TurnScene::ObstacleOn(*front));
  EXPECT_TRUE(TurnScene::ObstacleOn(*behind));
}

TEST(GroupDispatch, OnlyTheLastTurnRunningSwitchesTheObstaclesBackOn) {
  TurnScene s;
  s.AddBusStop(ItemTypesEnum::Color1_Pink);
  ItemContainer* pink = s.Stack(0, 0, ItemTypesEnum::Color1_Pink, true);
  ItemContainer* blue = s.Stack(3, 0, ItemTypesEnum::Color2_Blue, true);
  s.Begin();

  s.Tap(*pink);
  // 0.35 s is more than the 0.3 s a pick blocks the next one, yet the first turn is still running,
  // so two overlap.
  s.h.Seconds(0.35);
  s.Tap(*blue);
  ASSERT_EQ(s.controls->RunningDispatches(), 2);
  // Records that a frame with just one turn left was really seen. Had both ended together, the
  // checks inside the loop would have been skipped unnoticed.
  bool sawOneLeft = false;
  for (int i = 0; i < 30 * 60 && s.controls->RunningDispatches() > 0; ++i) {
    s.h.Frames(1);
    // Looks at the first such frame only, which is when the turn that ended could wrongly have
    // switched the obstacles on under the one still running.
    if (s.controls->RunningDispatches() == 1 && !sawOneLeft) {
      sawOneLeft = true;
      EXPECT_FALSE(TurnScene::ObstacleOn(*pink)) << "the first turn to end must leave them off";
      EXPECT_FALSE(TurnScene::ObstacleOn(*blue));
    }
  }
  EXPECT_TRUE(sawOneLeft);
  EXPECT_EQ(s.controls->RunningDispatches(), 0);
  EXPECT_TRUE(TurnScene::ObstacleOn(*pink));
  EXPECT_TRUE(TurnScene::ObstacleOn(*blue));
}

}  // namespace
}  // namespace curbside
