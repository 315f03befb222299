/*
 * Spawns a tutorial overlay from JSON into an empty scene and drives it with frames and two bus
 * messages, checking the step number, the visible hints and the required colour. Step 1 begins in
 * the first frame. From there a click hides the current hint, and a bus leaving moves on to the
 * next step. The scene belongs to the test, but the message bus is shared, so the last test
 * compares handler counts with those taken before it spawned anything.
 */
#include <gtest/gtest.h>

#include "flow/TutorialHandler.h"
#include "framework/MessageBusStatic.h"
#include "platform/data/DataErrors.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

using enum ItemTypesEnum;

// A tutorial level's overlay: a canvas (inactive in the data) holding one hint per step.
class TutorialHandlerTest : public ::testing::Test {
 protected:
  // Makes one hint per entry in steps, so the paths written by StepData resolve. It runs no frame,
  // so the caller first sees the state that creation alone leaves behind.
  TutorialHandler* Spawn(nlohmann::json steps) {
    nlohmann::json hints = nlohmann::json::array();
    for (std::size_t i = 0; i < steps.size(); ++i) hints.push_back({{"name", "Hint" + std::to_string(i + 1)}});
    const nlohmann::json json = {
        {"name", "Tutorial"},
        {"components",
         {{{"type", "TutorialHandler"}, {"TutorialCanvas", "Tutorial/Canvas"}, {"TutorialSteps", steps}}}},
        {"children", {{{"name", "Canvas"}, {"active", false}, {"children", hints}}}},
    };
    root = scene.Instantiate(h.AddTemplate("Tutorial", json, "tutorial.json"));
    return root->GetComponent<TutorialHandler>();
  }
  // Hints are numbered from 1, as in Spawn. A colour name is given even when colorRequired is
  // false; the tests then expect None as the required colour.
  static nlohmann::json StepData(int hint, bool colorRequired, const char* color) {
    return {{"UI", "Tutorial/Canvas/Hint" + std::to_string(hint)}, {"ColorRequired", colorRequired}, {"Color", color}};
  }
  // The path must exist, because the result of Find is used directly. Inactive objects are found
  // too, which the checks on a hidden canvas depend on.
  bool Shown(const std::string& path) const { return scene.Find(path)->ActiveSelf(); }
  // Entry i stands for Hint i+1, so {false, true, false} means that Hint2 alone is shown.
  std::vector<bool> Hints(int count) const {
    std::vector<bool> shown;
    for (int i = 1; i <= count; ++i) shown.push_back(Shown("Tutorial/Canvas/Hint" + std::to_string(i)));
    return shown;
  }
  static void BusLeft() { MessageBusStatic::Bus().Send(GameEvents::BusLeft{}); }
  static void ItemClicked() { MessageBusStatic::Bus().Send(GameEvents::ItemClicked{}); }

  testing::GameHarness h;
  Scene& scene = h.NewScene();
  GameObject* root = nullptr;
};

TEST_F(TutorialHandlerTest, ShowsTheCanvasWhenCreatedAndTheFirstHintBeforeTheFirstTick) {
  TutorialHandler* tutorial = Spawn({StepData(1, true, "Color2_Blue"), StepData(2, false, "Color1_Pink")});
  EXPECT_TRUE(Shown("Tutorial/Canvas"));
  EXPECT_EQ(tutorial->Step(), 0);
  // No step is current yet, so the blue rule of step 1 does not apply before the first frame.
  EXPECT_EQ(tutorial->GetRequiredColor(), None);

  h.Frames(1);
  EXPECT_EQ(tutorial->Step(), 1);
  EXPECT_EQ(Hints(2), (std::vector<bool>{true, false}));
  EXPECT_EQ(tutorial->GetRequiredColor(), Color2_Blue);
}

TEST_F(TutorialHandlerTest, AStepsColourRuleHoldsAfterItsPickUntilTheBusLeaves) {
  TutorialHandler* tutorial = Spawn({StepData(1, true, "Color2_Blue"), StepData(2, true, "Color4_Red"),
                                     StepData(3, false, "Color1_Pink")});
  h.Frames(1);

  // Accepted pick on step 1: hint hidden, still blue only.
  ItemClicked();
  EXPECT_EQ(Hints(3), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(tutorial->GetRequiredColor(), Color2_Blue);
  // A second pick in the same step must neither advance it nor count towards completion.
  ItemClicked();
  EXPECT_EQ(tutorial->GetRequiredColor(), Color2_Blue);
  EXPECT_FALSE(tutorial->TutoCompleted());

  BusLeft();
  EXPECT_EQ(Hints(3), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(tutorial->GetRequiredColor(), Color4_Red);

  // A step without a colour rule lets every colour through.
  BusLeft();
  // No pick was made during step 2, so it is the departure itself that hides Hint2 and shows
  // Hint3.
  EXPECT_EQ(Hints(3), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(tutorial->GetRequiredColor(), None);
  // Reaching the last step is not enough; completion needs a pick there.
  EXPECT_FALSE(tutorial->TutoCompleted());
}

TEST_F(TutorialHandlerTest, ThePickOnTheLastStepCompletesAndTheNextBusHidesTheCanvas) {
  TutorialHandler* tutorial = Spawn({StepData(1, true, "Color3_Yellow"), StepData(2, true, "Color5_Purple")});
  h.Frames(1);
  ItemClicked();
  BusLeft();
  ASSERT_EQ(tutorial->GetRequiredColor(), Color5_Purple);

  ItemClicked();
  EXPECT_TRUE(tutorial->TutoCompleted());
  // On the last step the pick lifts the colour rule at once, while on earlier steps it holds until
  // the bus leaves.
  EXPECT_EQ(tutorial->GetRequiredColor(), None);
  EXPECT_EQ(Hints(2), (std::vector<bool>{false, false}));
  EXPECT_TRUE(Shown("Tutorial/Canvas"));

  BusLeft();
  EXPECT_FALSE(Shown("Tutorial/Canvas"));
  // The step number stays at the number of steps instead of moving on to 3.
  EXPECT_EQ(tutorial->Step(), 2);

  // Once hidden, later buses change nothing.
  BusLeft();
  EXPECT_FALSE(Shown("Tutorial/Canvas"));
  EXPECT_EQ(Hints(2), (std::vector<bool>{false, false}));
  EXPECT_EQ(tutorial->Step(), 2);
  EXPECT_EQ(tutorial->GetRequiredColor(), None);
}

TEST_F(TutorialHandlerTest, WithNoStepsTheCanvasHidesAtOnceAndTheFirstPickCompletes) {
  TutorialHandler* tutorial = Spawn(nlohmann::json::array());
  h.Frames(1);
  EXPECT_FALSE(Shown("Tutorial/Canvas"));
  EXPECT_EQ(tutorial->GetRequiredColor(), None);
  // Hiding the empty overlay does not complete the tutorial. The handler sits on the root, not on
  // the canvas, and still hears the click that does.
  EXPECT_FALSE(tutorial->TutoCompleted());
  ItemClicked();
  EXPECT_TRUE(tutorial->TutoCompleted());
}

TEST_F(TutorialHandlerTest, ADestroyedTutorialNoLongerListens) {
  const int busLeftHandlers = MessageBusStatic::Bus().HandlerCount<GameEvents::BusLeft>();
  const int clickHandlers = MessageBusStatic::Bus().HandlerCount<GameEvents::ItemClicked>();
  // Spelled out: Clang reads a braced list of one value as a copy of it, not as an array.
  Spawn(nlohmann::json::array({StepData(1, true, "Color2_Blue")}));
  // HandlerCount gives -1 for a message type that was never bound. The max turns that into 0, so a
  // count of -1 or 0 beforehand both lead to 1 here.
  EXPECT_EQ(MessageBusStatic::Bus().HandlerCount<GameEvents::BusLeft>(), std::max(busLeftHandlers, 0) + 1);
  EXPECT_EQ(MessageBusStatic::Bus().HandlerCount<GameEvents::ItemClicked>(), std::max(clickHandlers, 0) + 1);

  scene.Destroy(root);
  h.Frames(1);
  EXPECT_EQ(MessageBusStatic::Bus().HandlerCount<GameEvents::BusLeft>(), std::max(busLeftHandlers, 0));
  EXPECT_EQ(MessageBusStatic::Bus().HandlerCount<GameEvents::ItemClicked>(), std::max(clickHandlers, 0));
  // Nothing is asserted after these sends; they check that neither message reaches the destroyed
  // handler.
  BusLeft();
  ItemClicked();
}

}  // namespace
}  // namespace curbside
