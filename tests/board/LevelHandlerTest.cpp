/*
 * Takes the level handler through its life: creation from the saved progress, set-up, the
 * passenger pool, the colour counts, and the counters that end the level. Saved progress is read
 * when the component is added, so it has to be written before that. Set-up happens in the first
 * frame and the pool fills in the second, which is why tests run one or two frames before they
 * look. The tests of counters and endings switch the handler off and call it directly. Events are
 * recorded in a trail and mostly compared as whole lists, so their order and number are checked
 * too.
 */
#include "board/LevelHandler.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "flow/TurnScene.h"
#include "framework/Progression.h"
#include "platform/core/Random.h"

namespace curbside {
namespace {

using testing::EventTrail;
using testing::TurnScene;
using Colour = ItemTypesEnum;

// Call this before adding a LevelHandler: its moves and objective are already adjusted when
// AddComponent returns, so a later save would not reach it.
void SaveProgress(std::int32_t level, std::int32_t failures, std::int32_t streak) {
  Progression p;
  p.CurrentLevel = level;
  p.FailureCount = failures;
  p.WinStreak = streak;
  Progression::Save(p);
}

// --- When created ----------------------------------------------------------------------------

TEST(LevelHandlerCreation, MovesAndObjectiveFollowTheSavedProgress) {
  struct Case {
    std::int32_t level, failures, streak;
    std::int32_t moves, objective;
    const char* log;  // null: no adjustment logged
  };
  // Each failure adds 5 moves to the base of 50, so 3 failures give 65. Above level 20 the
  // objective of 500 grows by 50 for every full 5 wins of the streak: 12 / 5 = 2 gives 600. It
  // stops at 700, so a streak of 45, with 9 such steps, gives 700 and not 950. A streak of 4 gives
  // no step and no log line. With 429496720 failures the sum would be 2147483650, just past the
  // largest 32-bit value, so it is held at 2147483647.
  const Case cases[] = {
      {0, 3, 0, 65, 500, nullptr},
      {30, 0, 12, 50, 600, "Adjusted objective count from 500 to 600, streak: 12, multi: 2"},
      {30, 0, 45, 50, 700, "Adjusted objective count from 500 to 700, streak: 45, multi: 9"},
      {20, 0, 12, 50, 500, nullptr},
      {21, 0, 5, 50, 550, "Adjusted objective count from 500 to 550, streak: 5, multi: 1"},
      {30, 0, 4, 50, 500, nullptr},
      {25, 2, 10, 60, 600, "Adjusted objective count from 500 to 600, streak: 10, multi: 2"},
      // Hand-edited saves: the sums stop at the ends of the range instead of wrapping.
      {0, 429496720, 0, 2147483647, 500, nullptr},
      {0, 2147483647, 0, 2147483647, 500, nullptr},
      // A failure count below 0 does not read: the record is set aside, and the level keeps its
      // moves instead of starting with none.
      {0, -20, 0, 50, 500, nullptr},
      {30, 0, 2147483647, 50, 700, "Adjusted objective count from 500 to 700, streak: 2147483647, multi: 429496729"},
  };
  for (const Case& c : cases) {
    // A new harness for each case keeps the log and the saved progress of one case out of the
    // next.
    testing::GameHarness h;
    SaveProgress(c.level, c.failures, c.streak);
    auto* level = h.NewScene().CreateGameObject("Level")->AddComponent<LevelHandler>();
    const std::string where = "level " + std::to_string(c.level) + ", streak " + std::to_string(c.streak);
    EXPECT_EQ(level->Moves, c.moves) << where;
    EXPECT_EQ(level->ObjectiveAmount, c.objective) << where;
    if (c.log) {
      // Here the adjustment must be the only line in the log. In the other branch further lines
      // are allowed, as only the adjustment is ruled out.
      EXPECT_EQ(h.log->Texts(), std::vector<std::string>{c.log}) << where;
    } else {
      EXPECT_FALSE(h.log->Contains("Adjusted objective")) << where;
    }
  }
}

// --- Set-up ----------------------------------------------------------------------------------

TEST(LevelHandlerSetUp, StacksAreColouredInRunsAlongTheRowsCountingEmptyAndPrePlacedStacks) {
  TurnScene s;
  // The upper end of Range is exclusive, so 3 to 4 always draws 3. That fixes the run length while
  // the draw itself still takes place.
  s.level->Groups = {3, 4};
  // Created out of order: the set-up sorts by z (row), then x.
  const int cells[][2] = {{2, 1}, {0, 0}, {1, 2}, {0, 1}, {2, 0}, {1, 0}, {0, 2}, {2, 2}, {1, 1}, {3, 0}};
  std::map<std::pair<int, int>, ItemContainer*> at;
  for (const auto& c : cells) {
    const bool empty = c[0] == 3 && c[1] == 0;
    const bool prePlaced = c[0] == 0 && c[1] == 1;
    at[{c[0], c[1]}] = s.Stack(c[0], c[1], prePlaced ? Colour::Color6_X : Colour::None, c[1] == 0, empty ? 0 : 4);
  }
  constexpr int kSeed = 9;
  // A second generator with the same seed repeats the draws the set-up will make: a length and
  // then a colour, for each run. Ten stacks in runs of three need four runs, the last holding one
  // stack.
  Random expected(kSeed);
  std::vector<Colour> runColours;
  for (int run = 0; run < 4; ++run) {
    EXPECT_EQ(expected.Range(3, 4), 3);  // the run length is drawn before its colour
    runColours.push_back(static_cast<Colour>(expected.Range(0, 4)));
  }
  // Four different colours, so a run that starts one stack early or late shows.
  ASSERT_EQ(std::set<Colour>(runColours.begin(), runColours.end()).size(), 4u) << "pick another seed";

  // Seeded directly before the set-up frame, so that no other draw from the shared generator
  // shifts the sequence.
  Random::Shared().InitState(kSeed);
  s.h.Frames(1);
  // Sorted: (0,0) (1,0) (2,0) | (3,0) empty, (0,1) pre-placed, (1,1) | (2,1) (0,2) (1,2) | (2,2).
  const std::pair<int, int> sorted[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
  for (int i = 0; i < 10; ++i) {
    const ItemContainer* stack = at[sorted[i]];
    // Three sorted stacks share a run, so index 5 takes colour 1. Indices 3 and 4 use up places in
    // that run although one is empty and the other keeps its own colour. If they were not counted,
    // the runs after them would shift.
    Colour want = runColours[static_cast<std::size_t>(i / 3)];
    if (i == 3) want = Colour::None;
    if (i == 4) want = Colour::Color6_X;
    EXPECT_EQ(stack->GetItemType(), want) << "sorted index " << i;
  }
}

// The far stack is created before the near one, so the expected queue comes out right only if
// supply stacks are ordered by row and not by creation.
TEST(LevelHandlerSetUp, OffScreenStacksBecomeColumnQueuesNearestFirstAndLeaveTheBoard) {
  TurnScene s;
  ItemContainer* board = s.Stack(2, 0, Colour::Color1_Pink, true);
  // Held by Ref because these objects are destroyed during the frame; a Ref then tests false,
  // where a plain pointer would dangle.
  Ref<ItemContainer> far = s.Stack(2, 5, Colour::Color4_Red, false, 4, true);
  Ref<ItemContainer> near = s.Stack(2, 4, Colour::Color3_Yellow, false, 4, true);
  Ref<ItemContainer> empty = s.Stack(0, 6, Colour::None, false, 0, true);

  s.h.Frames(1);
  // Keyed by column. The empty supply stack still queues an entry, with the colour None, and
  // column 1 has no key because no supply stack stands there.
  const std::map<std::int32_t, std::vector<Colour>> queues = {{0, {Colour::None}},
                                                               {2, {Colour::Color3_Yellow, Colour::Color4_Red}}};
  EXPECT_EQ(s.level->OffScreenItems, queues);
  EXPECT_FALSE(far || near || empty) << "off-screen stacks are destroyed at the end of the set-up frame";
  const auto& grid = s.level->Grid();
  ASSERT_EQ(grid.Grid().size(), 1u);
  EXPECT_EQ(grid.Grid()[0]->ItemContainer.Get(), board);
  // The cells of the supply stacks must be gone from the grid too, not just the objects that stood
  // on them.
  EXPECT_EQ(grid.GetGridItem({2, 4}), nullptr);
  EXPECT_EQ(grid.GetGridItem({2, 5}), nullptr);
}

TEST(LevelHandlerSetUp, PoolIsPrewarmedThenLevelnitializedFollowsOneFrameLater) {
  TurnScene s;
  s.Stack(0, 0, Colour::Color1_Pink, true);
  // Created before the first frame, so an event sent too early would be caught as well.
  EventTrail events;

  s.h.Frames(1);
  EXPECT_TRUE(events.seen.empty());
  EXPECT_TRUE(s.level->CharacterPool.empty()) << "the passengers return themselves a frame later";
  s.h.Frames(1);
  EXPECT_EQ(events.seen, std::vector<std::string>{"Levelnitialized"});
  // The pool holds references to objects, so each is checked to be alive and inactive, waiting to
  // be handed out.
  ASSERT_EQ(s.level->CharacterPool.size(), static_cast<std::size_t>(LevelHandler::kPoolPrewarm));
  for (const auto& object : s.level->CharacterPool) {
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->ActiveSelf());
  }
  s.level->DebugPool();
  EXPECT_TRUE(s.h.log->Contains("Character pool: 128"));
}

// --- Pool ------------------------------------------------------------------------------------

TEST(LevelHandlerPool, PassengersComeOutInTheOrderTheyWentBackReadyToPlace) {
  // The pool is empty until the second frame, so two frames are run before anything is taken from
  // it.
  TurnScene s;
  s.Stack(0, 0, Colour::Color1_Pink, true);
  s.h.Frames(2);
  std::vector<ItemComponent*> out;
  for (int i = 0; i < 3; ++i) out.push_back(s.level->GetCharacterFromPool()->GetComponent<ItemComponent>());
  // Back in the order c, a; b stays out on the board.
  for (ItemComponent* p : {out[2], out[0]}) {
    // Puts the passengers in the state of ones leaving play, active, coloured and marked as
    // destroying, so that the checks below show whether the return to the pool resets them.
    p->gameObject().SetActive(true);
    p->ItemType = Colour::Color2_Blue;
    p->SetDestroying(true);
    p->StartRoutine(p->PutBackToPool(0.0f));
  }
  s.h.Frames(1);

  // First in, first out: after all the unused passengers come the two that went back, c and then
  // a. An empty pool gives null, which ends the loop, and it does not create a new passenger.
  std::vector<GameObject*> drained;
  while (GameObject* object = s.level->GetCharacterFromPool()) drained.push_back(object);
  ASSERT_GE(drained.size(), 2u);
  EXPECT_EQ(drained[drained.size() - 2], &out[2]->gameObject());
  EXPECT_EQ(drained.back(), &out[0]->gameObject());
  const ItemComponent& last = *out[0];
  EXPECT_FALSE(last.gameObject().ActiveSelf()) << "the caller places and activates it";
  EXPECT_EQ(last.gameObject().Parent(), nullptr);
  EXPECT_FALSE(last.IsDestroying());
  EXPECT_EQ(TurnScene::LookOf(last), "Normal1");
  EXPECT_EQ(s.level->GetCharacterFromPool(), nullptr);
}

// --- Colour counts ---------------------------------------------------------------------------

TEST(LevelHandlerCounts, MapsListTheLevelColoursInOrderAndAppendOthersMet) {
  // Three counts over one scene: non-empty stacks, passengers including those in the dock, and
  // docked passengers alone. The four level colours are listed even at zero; a colour outside them
  // is added at the end only when that count meets it.
  TurnScene s;
  s.AddDock();
  s.Stack(0, 0, Colour::Color2_Blue, true);
  s.Stack(1, 0, Colour::Color2_Blue, true);
  s.Stack(0, 1, Colour::Color6_X);
  s.Stack(1, 1, Colour::Color2_Blue);
  s.Stack(2, 1, Colour::None, false, 0);
  // After two frames the pool is filled, so counting pooled passengers by mistake would show in
  // the totals.
  s.h.Frames(2);
  s.LoosePassenger(Colour::Color4_Red);  // walking somewhere: counted
  s.LoosePassenger(Colour::None);        // never coloured: not counted
  DockComponent::DockItem& slot = s.dock->GetDockItems().at(0);
  // The slot is filled by hand, without a move being played, so the dock count depends only on its
  // colour and its two passengers.
  slot.ItemType = Colour::Color3_Yellow;
  slot.Characters = {s.LoosePassenger(Colour::Color3_Yellow), s.LoosePassenger(Colour::Color3_Yellow)};

  using Keys = std::vector<Colour>;
  const Keys levelColours = {Colour::Color1_Pink, Colour::Color2_Blue, Colour::Color3_Yellow, Colour::Color4_Red};
  Keys withX = levelColours;
  withX.push_back(Colour::Color6_X);

  const ColorCountMap stacks = s.level->CountItemTypes();
  EXPECT_EQ(stacks.Keys(), withX);
  // Three blue stacks and one of Color6_X. The stack without passengers adds neither a count nor a
  // key.
  EXPECT_EQ(stacks.Values(), (std::vector<float>{0, 3, 0, 0, 1}));
  const ColorCountMap passengers = s.level->CountItemsDockIncluded();
  EXPECT_EQ(passengers.Keys(), withX);
  // Each filled stack holds 4 passengers, so blue has 3 x 4 = 12 and Color6_X has 4. The 2 yellow
  // are those in the dock and the 1 red is the loose one.
  EXPECT_EQ(passengers.Values(), (std::vector<float>{0, 12, 2, 1, 4})) << "pooled passengers are not counted";
  const ColorCountMap docked = s.level->CountItemsOnlyDock();
  // No Color6_X passenger is docked, so its key is absent here instead of being listed with zero.
  EXPECT_EQ(docked.Keys(), levelColours);
  EXPECT_EQ(docked.Values(), (std::vector<float>{0, 0, 2, 0}));
}

// --- Counters and the end of the level -------------------------------------------------------

class LevelHandlerCounters : public ::testing::Test {
 protected:
  // The progress is saved before the handler is created, and the 7 seen in the Completed and
  // Failed events is this level number.
  LevelHandlerCounters() {
    SaveProgress(7, 0, 0);
    level = scene.CreateGameObject("Level")->AddComponent<LevelHandler>();
    level->SetEnabled(false);  // counters only: no set-up
  }
  // Declared first because the scene is created from it, and members are initialised in the order
  // they are declared. It is also destroyed last, after the event trail.
  testing::GameHarness h;
  Scene& scene = h.NewScene();
  LevelHandler* level = nullptr;
  EventTrail events;
};

// 6 and 4 reach the objective of 10 exactly. The further 5 changes nothing and sends nothing, so
// the counter stays at 10. Completed comes before the progress event of the same call, and
// listeners get them in that order.
TEST_F(LevelHandlerCounters, ObjectiveReachedSendsCompletedThenProgressAndThenNothing) {
  level->ObjectiveAmount = 10;
  level->UpdateObjective(6);
  EXPECT_EQ(events.seen, std::vector<std::string>{"ObjectiveProgress"});
  level->UpdateObjective(4);
  level->UpdateObjective(5);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"ObjectiveProgress", "Completed(7, 0)", "ObjectiveProgress"}));
  EXPECT_EQ(level->ObjectiveCounter, 10);
  EXPECT_TRUE(level->IsCompleted());
}

// The second call with no moves left keeps the count at 0 but still sends RoundEnded, hence two of
// them before Failed.
TEST_F(LevelHandlerCounters, MovesStopAtZeroAreZeroAfterFailureAndFreezeAfterCompletion) {
  level->Moves = 1;
  level->UpdateMoves(1);
  level->UpdateMoves(1);
  EXPECT_EQ(level->Moves, 0);
  level->Moves = 3;
  level->Fail();
  // Set again by hand after the failure, so the zero expected below has to come from UpdateMoves
  // itself.
  level->Moves = 3;
  level->UpdateMoves(1);
  EXPECT_EQ(level->Moves, 0) << "a failed level has no moves left";
  EXPECT_EQ(events.seen, (std::vector<std::string>{"RoundEnded", "RoundEnded", "Failed(7)", "RoundEnded"}));

  events.seen.clear();
  level->ObjectiveAmount = 1;
  level->UpdateObjective(1);  // completes after the failure all the same
  level->Moves = 3;
  // After completion a round neither uses up a move nor sends RoundEnded.
  level->UpdateMoves(1);
  EXPECT_EQ(level->Moves, 3);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"Completed(7, 0)", "ObjectiveProgress"}));
}

TEST_F(LevelHandlerCounters, FailIsSentOnceAndNeverAfterCompletion) {
  level->Fail();
  level->Fail();
  EXPECT_EQ(events.seen, std::vector<std::string>{"Failed(7)"});

  // A second handler is needed because the first has already failed. Its completion events are
  // cleared, so anything seen afterwards would come from Fail.
  auto* other = scene.CreateGameObject("Other")->AddComponent<LevelHandler>();
  other->SetEnabled(false);
  other->ObjectiveAmount = 1;
  other->UpdateObjective(1);
  events.seen.clear();
  other->Fail();
  EXPECT_TRUE(events.seen.empty());
  EXPECT_FALSE(other->IsFailed());
}

// The flag is set at once and the event follows after half a second: nothing at 0.45 s, sent by
// 0.55 s. The last wait shows that the second call did not queue another event. The delay runs
// although the handler is disabled.
TEST_F(LevelHandlerCounters, ForcedCompletionIsSentHalfASecondLaterOnce) {
  level->ForceCompleteLevel();
  level->ForceCompleteLevel();
  EXPECT_TRUE(level->IsCompleted());
  h.Seconds(0.45);
  EXPECT_TRUE(events.seen.empty());
  h.Seconds(0.1);
  EXPECT_EQ(events.seen, std::vector<std::string>{"Completed(7, 0)"});
  h.Seconds(1.0);
  EXPECT_EQ(events.seen.size(), 1u);
}

TEST(LevelHandlerForcedFailure, FailedIsSentHalfASecondLaterOnlyWhenEveryDockSlotIsTaken) {
  for (const bool dockFull : {false, true}) {
    testing::GameHarness h;
    SaveProgress(7, 0, 0);
    Scene& scene = h.NewScene();
    auto* dock = scene.CreateGameObject("Dock")->AddComponent<DockComponent>();
    // The dock gets its first frame before the slots are set by hand, so nothing it does in that
    // frame can undo them.
    h.Frames(1);
    dock->GetDockItems().resize(2);
    dock->GetDockItems()[0].Free = false;
    // Slot 0 is taken in both passes, so slot 1 alone decides whether the dock is full.
    dock->GetDockItems()[1].Free = !dockFull;
    auto* level = scene.CreateGameObject("Level")->AddComponent<LevelHandler>();
    level->SetEnabled(false);
    EventTrail events;

    level->ForceFailLevel();
    EXPECT_TRUE(level->IsFailed()) << "flagged at once, whatever is sent";
    h.Seconds(0.45);
    EXPECT_TRUE(events.seen.empty());
    h.Seconds(0.1);
    // With a free slot the handler stays flagged as failed, yet no event is sent even after the
    // delay has passed.
    EXPECT_EQ(events.seen, dockFull ? std::vector<std::string>{"Failed(7)"} : std::vector<std::string>{})
        << (dockFull ? "every slot taken" : "a slot still free");
  }
}

}  // namespace
}  // namespace curbside
