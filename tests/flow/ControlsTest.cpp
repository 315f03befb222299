#include "flow/Controls.h"

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"

#include <algorithm>
#include <functional>

#include "board/GridExitComponent.h"
#include "flow/GameUtils.h"
#include "flow/TurnScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace curbside {
namespace {

using testing::EventTrail;
using testing::TurnScene;

// An image on a canvas over the screen fraction [anchorMin, anchorMax]; a button too when asked.
GameObject* Overlay(Scene& scene, glm::vec2 anchorMin, glm::vec2 anchorMax, bool button = false) {
  GameObject* canvas = scene.CreateGameObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* panel = scene.CreateGameObject("Panel", canvas);
  auto* rect = panel->AddComponent<RectTransform>();
  rect->AnchorMin = anchorMin;
  rect->AnchorMax = anchorMax;
  // With no extra size the rectangle is exactly the span between its anchors, so {0, 0} to {0.5,
  // 1} covers the left half of the screen.
  rect->SizeDelta = {0.0f, 0.0f};
  panel->AddComponent<Image>();
  if (button) panel->AddComponent<Button>();
  return panel;
}

TEST(ControlsTaps, TapIsTakenOnlyStrictlyAfterThreeTenthsOfASecondFromTheLastAcceptedPick) {
  TurnScene s;
  s.Stack(0, 0, ItemTypesEnum::Color1_Pink, true);
  EventTrail events;
  // Frame steps chosen so the level clock lands on 0.3 s and on 0.5 + 0.3 s exactly.
  auto tapAfter = [&](double dt) {
    // The scene holds one stack, so any ItemContainer found is the right one. Press and release
    // are both queued before the frame, which makes the level time after dt the time of the tap.
    const glm::vec2 pixel = s.PixelOf(*s.h.E().scenes().FindObjectOfType<ItemContainer>());
    s.h.E().input().QueueMouseButton(0, true, pixel);
    s.h.E().input().QueueMouseButton(0, false, pixel);
    s.h.E().Frame(dt);
  };
  s.h.E().Frame(0.125);  // set-up
  s.h.E().Frame(0.125);  // Levelnitialized: taps open (no bus stop to wait for)
  ASSERT_TRUE(s.controls->ControlsEnabled());

  // LastClick starts at 0, so even the first tap has to wait: 0.125 + 0.125 + 0.05 = 0.3 is not
  // yet later than 0 + 0.3.
  tapAfter(0.05);  // level time 0.3: not after 0 + 0.3
  EXPECT_FLOAT_EQ(s.LevelTime(), 0.3f);
  EXPECT_FLOAT_EQ(s.controls->LastClick(), 0.0f);
  EXPECT_EQ(s.controls->RunningDispatches(), 0);

  tapAfter(0.2);  // 0.5
  EXPECT_FLOAT_EQ(s.controls->LastClick(), 0.5f);
  EXPECT_EQ(s.controls->RunningDispatches(), 1);

  // Had the tap refused at 0.3 s counted, or the limit been inclusive, this one would behave
  // differently; it is measured from the pick at 0.5 s.
  tapAfter(0.3);  // 0.8: exactly 0.3 after the accepted pick
  EXPECT_FLOAT_EQ(s.controls->LastClick(), 0.5f);
  EXPECT_EQ(s.controls->RunningDispatches(), 1);

  // A sixty-fourth of a second more gives about 0.816 s, just past the limit, while the first
  // dispatch is still running.
  tapAfter(1.0 / 64.0);
  EXPECT_FLOAT_EQ(s.controls->LastClick(), s.LevelTime());
  EXPECT_EQ(s.controls->RunningDispatches(), 2);
  EXPECT_EQ(std::count(events.seen.begin(), events.seen.end(), "ItemClicked"), 2);
}

TEST(ControlsTaps, RefusedPickLeavesTheLastClickSoAnImmediateTapIsTaken) {
  TurnScene s;
  ItemContainer* front = s.Stack(0, 0, ItemTypesEnum::Color1_Pink, true);
  ItemContainer* behind = s.Stack(0, 1, ItemTypesEnum::Color2_Blue);
  s.Begin();
  const std::int32_t moves = s.level->Moves;

  // The blue stack has the pink one between it and the front row, so it has no way out.
  s.Tap(*behind);
  EXPECT_TRUE(s.h.log->Contains("Can't pick -> no path to exit"));
  EXPECT_EQ(s.HapticRequests(), std::vector<HapticPreset>{HapticPreset::HeavyImpact});
  EXPECT_FLOAT_EQ(s.controls->LastClick(), 0.0f);
  EXPECT_EQ(s.controls->RunningDispatches(), 0) << "a refusal ends the turn at once";
  // The refused stack shakes its head, and only that one.
  auto shaking = [](const ItemContainer& stack) {
    int count = 0;
    // ShakeAge is negative while no shake has been started, so this counts the passengers that
    // have begun one.
    for (const Ref<ItemComponent>& passenger : stack.Items)
      count += passenger->gameObject().GetComponentInChildren<Animator>()->ShakeAge() >= 0.0f;
    return count;
  };
  EXPECT_EQ(shaking(*behind), static_cast<int>(behind->Items.size()));
  // The equality above would also hold for a stack without passengers, so the count must be above
  // zero as well.
  EXPECT_GT(shaking(*behind), 0);
  EXPECT_EQ(shaking(*front), 0);

  s.Tap(*front);
  EXPECT_FLOAT_EQ(s.controls->LastClick(), s.LevelTime());
  EXPECT_EQ(s.controls->RunningDispatches(), 1);
  // The move is spent some time after the pick, so the turn gets time to reach that point.
  s.h.Seconds(1.5);
  EXPECT_EQ(s.level->Moves, moves - 1) << "only the accepted pick spends a move";
}

TEST(ControlsTaps, TapThatFailsTheGateHasNoEffectAtAll) {
  struct Case {
    const char* what;
    std::function<void(TurnScene&)> before;  // after the level is open
    bool begin = true;
    bool tapEmptyCell = false;
  };
  const Case cases[] = {
      {"mouse over the interface", [](TurnScene& s) { Overlay(s.scene, {0.0f, 0.0f}, {1.0f, 1.0f}); }},
      {"ray hits nothing on the item layer", [](TurnScene&) {}, true, true},
      {"stack outside the item layer", [](TurnScene& s) { s.resources->ItemLayer = 1u << 3; }},
      {"before Levelnitialized", [](TurnScene&) {}, false},
  };
  for (const Case& c : cases) {
    TurnScene s;
    ItemContainer* front = s.Stack(1, 0, ItemTypesEnum::Color1_Pink, true);
    if (c.begin) s.Begin();  // else the tap comes in the set-up frame
    c.before(s);
    const std::size_t lines = s.h.log->Entries().size();
    const std::int32_t moves = s.level->Moves;

    if (c.tapEmptyCell) {
      const glm::vec3 p = Camera::Main(s.h.E())->WorldToScreenPoint(TurnScene::CellCentre(3, 3));
      s.TapPixel({p.x, p.y});
    } else {
      s.Tap(*front);
    }

    EXPECT_EQ(s.h.log->Entries().size(), lines) << c.what;
    EXPECT_TRUE(s.HapticRequests().empty()) << c.what;
    EXPECT_EQ(s.PickUpSounds(), 0) << c.what;
    EXPECT_EQ(s.controls->RunningDispatches(), 0) << c.what;
    EXPECT_FLOAT_EQ(s.controls->LastClick(), 0.0f) << c.what;
    EXPECT_EQ(s.level->Moves, moves) << c.what;
  }
}

// A tap on a stack that the game does not take now looks like a refused pick: the heavy haptic
// and the stack's shake, and nothing else (no log, no sound, no move, no turn).
TEST(ControlsTaps, TapOnAStackThatIsNotTakenNowShowsTheRefusal) {
  struct Case {
    const char* what;
    std::function<void(TurnScene&, ItemContainer& other)> before;  // after the level is open
    std::size_t earlierHaptics = 0;                                 // requests made by `before`
  };
  const Case cases[] = {
      {"no moves left", [](TurnScene& s, ItemContainer&) { s.level->Moves = 0; }},
      {"a bus comes or goes", [](TurnScene& s, ItemContainer&) { s.controls->SetControlsEnabled(false); }},
      {"a moment after an accepted pick",
       [](TurnScene& s, ItemContainer& other) {
         s.Tap(other);
         ASSERT_EQ(s.controls->RunningDispatches(), 1);
       },
       1},
  };
  for (const Case& c : cases) {
    TurnScene s;
    ItemContainer* front = s.Stack(1, 0, ItemTypesEnum::Color1_Pink, true);
    ItemContainer* other = s.Stack(3, 0, ItemTypesEnum::Color2_Blue, true);
    s.Begin();
    c.before(s, *other);
    const std::size_t lines = s.h.log->Entries().size();
    const std::int32_t moves = s.level->Moves;
    const int sounds = s.PickUpSounds();
    const float lastClick = s.controls->LastClick();
    const int running = s.controls->RunningDispatches();

    s.Tap(*front);

    const std::vector<HapticPreset> haptics = s.HapticRequests();
    ASSERT_EQ(haptics.size(), c.earlierHaptics + 1) << c.what;
    EXPECT_EQ(haptics.back(), HapticPreset::HeavyImpact) << c.what;
    for (const Ref<ItemComponent>& passenger : front->Items)
      EXPECT_GE(passenger->gameObject().GetComponentInChildren<Animator>()->ShakeAge(), 0.0f) << c.what;
    EXPECT_EQ(s.h.log->Entries().size(), lines) << c.what;
    EXPECT_EQ(s.PickUpSounds(), sounds) << c.what;
    EXPECT_EQ(s.controls->RunningDispatches(), running) << c.what;
    EXPECT_FLOAT_EQ(s.controls->LastClick(), lastClick) << c.what;
    EXPECT_EQ(s.level->Moves, moves) << c.what;
  }
}

TEST(ControlsOutlines, FrontRowRegionsTurnActiveAndPickableAtLevelnitialized) {
  TurnScene s;
  // The pink cells (0, 0), (0, 1) and (1, 1) touch side by side, so pinkFar reaches the front row
  // through pinkNear. blueBack on (1, 2) has pink in front of it and meets blueCut on (2, 1) only
  // at a corner.
  s.Stack(0, 0, ItemTypesEnum::Color1_Pink, true);
  s.Stack(1, 0, ItemTypesEnum::Color2_Blue, true);
  s.Stack(2, 0, ItemTypesEnum::Color2_Blue, true, 0);  // empty: its region takes in the exit
  GameObject* exit = s.scene.CreateGameObject("Exit");
  exit->transform().SetPosition(TurnScene::CellCentre(3, 0));
  exit->AddComponent<GridExitComponent>();
  ItemContainer* pinkNear = s.Stack(0, 1, ItemTypesEnum::Color1_Pink);
  ItemContainer* pinkFar = s.Stack(1, 1, ItemTypesEnum::Color1_Pink);
  ItemContainer* blueCut = s.Stack(2, 1, ItemTypesEnum::Color2_Blue);
  ItemContainer* blueBack = s.Stack(1, 2, ItemTypesEnum::Color2_Blue);

  s.h.Frames(1);  // set-up: coloured, every passenger in its normal look
  EXPECT_FALSE(pinkFar->CanPick);
  EXPECT_EQ(TurnScene::LookOf(*pinkFar->Items[0]), "Normal0");

  s.h.Frames(1);  // Levelnitialized, then the outlines
  for (ItemContainer* stack : {pinkNear, pinkFar}) {
    EXPECT_TRUE(stack->CanPick) << stack->gameObject().Name();
    for (ItemComponent* p : TurnScene::Passengers(*stack)) EXPECT_EQ(TurnScene::LookOf(*p), "Active0");
  }
  for (ItemContainer* stack : {blueCut, blueBack}) {
    EXPECT_FALSE(stack->CanPick) << stack->gameObject().Name();
    for (ItemComponent* p : TurnScene::Passengers(*stack)) EXPECT_EQ(TurnScene::LookOf(*p), "Normal1");
  }
  // The empty front stack must not be reported as a missing start cell.
  EXPECT_FALSE(s.h.log->Contains(LogLevel::Error, "Start item not found"));

  // Cut the pink region: the stack beyond the cut goes back to normal.
  s.level->Grid().ChangeStatus(pinkNear->GetGridPos(), false, ItemTypesEnum::Color2_Blue);
  // Only the grid record of (0, 1) was changed to blue, its passengers stay pink. That is enough
  // to part pinkFar from the front row, so the outlines follow the grid and not the passengers.
  s.controls->SetOutlines();
  EXPECT_FALSE(pinkFar->CanPick);
  for (ItemComponent* p : TurnScene::Passengers(*pinkFar)) EXPECT_EQ(TurnScene::LookOf(*p), "Normal0");
}

TEST(ControlsEvents, LevelLoadedCopiesTheRefillRunLength) {
  TurnScene s;
  s.level->newGroupCount = 3;
  MessageBusStatic::Bus().Send(GameEvents::LevelLoaded{});
  // The copy is there as soon as Send returns, with no frame in between and before the level has
  // been opened.
  EXPECT_EQ(s.controls->groupCount, 3);
}

TEST(GameUtilsPointer, AnyTouchOverTheInterfaceCountsAndGoIsTheSelectedObject) {
  testing::GameHarness h;
  Scene& scene = h.NewScene();
  Overlay(scene, {0.0f, 0.0f}, {0.5f, 1.0f}, true);  // a button over the left half
  const glm::vec2 left{100.0f, 480.0f};
  const glm::vec2 right{440.0f, 480.0f};
  Input& input = h.E().input();
  // `go` starts as a real object, so a null afterwards shows that the call cleared it and did not
  // merely leave it alone.
  GameObject* go = scene.CreateGameObject("Stale");

  // The primary touch starts off the interface, so nothing is selected though the second is over it.
  input.QueueTouch(3, TouchPhase::Began, right);
  input.QueueTouch(7, TouchPhase::Began, left);
  h.Frames(1);
  EXPECT_TRUE(GameUtils::IsPointerOverUIObject(h.E(), go));
  EXPECT_EQ(go, nullptr);
  input.QueueTouch(3, TouchPhase::Ended, right);
  input.QueueTouch(7, TouchPhase::Ended, left);
  // The lifted touches have to be gone before the mouse is tried, because touches are looked at
  // first.
  h.Frames(2);

  // No touch: the mouse decides; a press on the button selects it.
  input.QueueMouseButton(0, true, left);
  h.Frames(1);
  EXPECT_TRUE(GameUtils::IsPointerOverUIObject(h.E(), go));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->Name(), "Panel");

  // The button is still held down and was selected a moment ago, but the pointer position alone
  // decides the answer.
  input.QueueMouseMove(right);
  h.Frames(1);
  EXPECT_FALSE(GameUtils::IsPointerOverUIObject(h.E(), go));
  EXPECT_EQ(go, nullptr) << "not over the interface: nothing, whatever is selected";
}

}  // namespace
}  // namespace curbside
