/*
 * Drives a button through queued mouse and touch input and through direct calls, and counts the
 * presses its listeners see. Input waits in a queue until a frame runs, so a test queues, advances
 * frames and then reads the count or the selection. Pointer input goes through the raycast to a
 * button, while PressOperation looks a button up by its operation string and needs no pointer.
 * Both paths share the rule that a button must have had its first frame, which is why tests that
 * build extra buttons run another frame before pressing them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "UiTestScene.h"

namespace curbside {
namespace {

using test::Centred;

constexpr glm::vec2 kOnButton{540, 960};
constexpr glm::vec2 kOffButton{540, 400};

class ButtonPress : public test::UiTest {
 protected:
  ButtonPress() {
    canvas_ = MakeCanvas("Canvas");
    // The canvas maps one unit to one pixel at 1080 x 1920, so this button covers x 390 to 690 and
    // y 900 to 1020. kOnButton is its centre and kOffButton, at y 400, lies well below it.
    start_ = MakeButton("StartButton", &canvas_->gameObject(), Centred({0, 0}, {300, 120}), "start");
    start_->AddListener([this] { ++presses_; });
    h_.Frames(1);  // buttons take presses once their first frame has set them up
  }

  Canvas* canvas_ = nullptr;
  Button* start_ = nullptr;
  int presses_ = 0;
};

TEST_F(ButtonPress, PointerPressesWhenItGoesDownAndComesUpOverTheSameButton) {
  struct Case {
    const char* what;
    glm::vec2 down, up;
    int presses;
  } cases[] = {
      {"down and up over it", kOnButton, kOnButton + glm::vec2(100, 0), 1},
      {"slides off before letting go", kOnButton, kOffButton, 0},
      {"slides on from outside", kOffButton, kOnButton, 0},
  };
  for (const Case& c : cases) {
    // The cases share one fixture and one button, so the count starts again for each.
    presses_ = 0;
    MouseDown(c.down);
    EXPECT_EQ(presses_, 0) << c.what << ": nothing happens on the way down";
    MouseUp(c.up);
    EXPECT_EQ(presses_, c.presses) << c.what;
  }
}

TEST_F(ButtonPress, MouseClickWithinOneFrameStillPresses) {
  // Down and up are both handled in the single frame below. Reading only the button's state at the
  // end of that frame would show it released and lose the press.
  In().QueueMouseButton(0, true, kOnButton);
  In().QueueMouseButton(0, false, kOnButton);
  h_.Frames(1);
  EXPECT_EQ(presses_, 1);
}

TEST_F(ButtonPress, TouchPressesOnLiftAndACancelledTouchDoesNot) {
  In().QueueTouch(4, TouchPhase::Began, kOnButton);
  h_.Frames(1);
  In().QueueTouch(4, TouchPhase::Ended, kOnButton);
  h_.Frames(1);
  EXPECT_EQ(presses_, 1);

  // The count stays at 1 from the first finger, so a cancelled touch adds nothing even though it
  // began and ended over the button.
  In().QueueTouch(5, TouchPhase::Began, kOnButton);
  h_.Frames(2);
  In().QueueTouch(5, TouchPhase::Canceled, kOnButton);
  h_.Frames(1);
  EXPECT_EQ(presses_, 1);
}

TEST_F(ButtonPress, PressOnACaptionOrOverlayChildReachesTheButton) {
  // The image is a child of the button and covers its centre, so the raycast returns the image.
  // The press must therefore be passed up from the object hit to the button above it.
  auto* cross = Make<Image>("Cross", &start_->gameObject(), Centred({0, 0}, {60, 60}));
  Click(kOnButton);
  EXPECT_EQ(presses_, 1);
  EXPECT_EQ(Events().Raycast(kOnButton), &cross->gameObject());
}

TEST_F(ButtonPress, NonInteractableButtonBlocksThePointerButIsNeverPressed) {
  // Interactable only refuses presses. The button still takes the raycast, so a click on it does
  // not fall through to what lies behind, and it is not selected either.
  start_->Interactable = false;
  Click(kOnButton);
  EXPECT_TRUE(Events().Raycast(kOnButton));
  EXPECT_EQ(presses_, 0);
  EXPECT_EQ(Events().CurrentSelectedGameObject(), nullptr);
  EXPECT_FALSE(start_->Press());
  EXPECT_FALSE(Events().PressOperation("start"));
  EXPECT_EQ(presses_, 0);
}

TEST_F(ButtonPress, ClickRunsBeforeTheComponentTicksOfItsFrame) {
  struct Watcher : Component {
    const int* presses = nullptr;
    std::vector<int> seen;
    void OnTick() override { seen.push_back(*presses); }
  };
  auto* watcher = scene_.CreateGameObject("Watcher")->AddComponent<Watcher>();
  // Set before any frame runs, because OnTick dereferences the pointer.
  watcher->presses = &presses_;
  MouseDown(kOnButton);
  MouseUp(kOnButton);
  // One entry per frame: the tick in the down frame sees 0, and the tick in the up frame already
  // sees 1 because the click was handled first.
  EXPECT_EQ(watcher->seen, (std::vector<int>{0, 1}));
}

TEST_F(ButtonPress, SelectionFollowsPointerDownAndPresses) {
  MouseDown(kOnButton);
  EXPECT_EQ(Events().CurrentSelectedGameObject(), &start_->gameObject()) << "selected before it is let go";
  MouseUp(kOnButton);
  EXPECT_EQ(Events().CurrentSelectedGameObject(), &start_->gameObject());

  Click(kOffButton);
  EXPECT_EQ(Events().CurrentSelectedGameObject(), nullptr) << "down on empty space clears it";

  Button* settings = MakeButton("Settings", &canvas_->gameObject(), Centred({0, 500}, {100, 100}), "settings");
  h_.Frames(1);
  ASSERT_TRUE(Events().PressOperation("settings"));
  EXPECT_EQ(Events().CurrentSelectedGameObject(), &settings->gameObject());
  // Destroying the selected object must also clear the selection, or it would be left pointing at
  // an object that is gone.
  scene_.Destroy(&settings->gameObject());
  h_.Frames(1);
  EXPECT_EQ(Events().CurrentSelectedGameObject(), nullptr);
}

TEST_F(ButtonPress, PressOperationPressesOnlyAVisiblePressableButton) {
  // Each button here is unpressable for a different reason: inactive object, disabled component,
  // disabled canvas. Each has its own operation string, so a false result can be tied to one
  // cause.
  Button* hidden = MakeButton("Hidden", &canvas_->gameObject(), Centred({0, 300}, {100, 100}), "restart");
  hidden->gameObject().SetActive(false);
  Button* disabled = MakeButton("Disabled", &canvas_->gameObject(), Centred({0, 300}, {100, 100}), "continue");
  disabled->SetEnabled(false);
  Canvas* off = MakeCanvas("OffCanvas");
  MakeButton("OnOffCanvas", &off->gameObject(), Centred({0, 0}, {100, 100}), "settings");
  off->SetEnabled(false);
  h_.Frames(1);

  for (const char* operation : {"restart", "continue", "settings", "no-such-operation"})
    EXPECT_FALSE(Events().PressOperation(operation)) << operation;

  EXPECT_TRUE(Events().PressOperation("start"));
  EXPECT_EQ(presses_, 1);
  hidden->gameObject().SetActive(true);
  // The button was inactive during the earlier frame, so it gets one while active before it is
  // pressed.
  h_.Frames(1);
  EXPECT_TRUE(Events().PressOperation("restart"));
}

// A screen binds its handlers in its first frame; a press before that (a script's or a bot's,
// before anything was drawn) would reach a screen that cannot answer it.
TEST_F(ButtonPress, AButtonTakesNoPressBeforeItsFirstFrame) {
  // Created after the fixture's frame, so unlike start_ it has not been set up yet.
  Button* fresh = MakeButton("Fresh", &canvas_->gameObject(), Centred({0, 300}, {100, 100}), "continue");
  int presses = 0;
  fresh->AddListener([&presses] { ++presses; });
  EXPECT_FALSE(fresh->IsPressable());
  EXPECT_FALSE(fresh->Press());
  EXPECT_FALSE(Events().PressOperation("continue"));
  h_.Frames(1);
  EXPECT_TRUE(Events().PressOperation("continue"));
  EXPECT_EQ(presses, 1);
}

TEST_F(ButtonPress, PressOperationPicksTheTopmostOfTwoButtons) {
  Canvas* popup = MakeCanvas("Popup", 10);
  Button* top = MakeButton("PopupStart", &popup->gameObject(), Centred({0, 0}, {100, 100}), "start");
  // This canvas is created last but has the lowest order, so picking by creation order would give
  // BelowStart instead of PopupStart.
  Canvas* below = MakeCanvas("Below", -10);
  Button* bottom = MakeButton("BelowStart", &below->gameObject(), Centred({0, 0}, {100, 100}), "start");
  std::vector<std::string> pressed;
  // Each listener records its button's name, so the result shows which button was pressed and that
  // the other two were left alone.
  for (Button* b : {top, bottom, start_}) b->AddListener([&pressed, b] { pressed.push_back(b->gameObject().Name()); });
  h_.Frames(1);

  ASSERT_TRUE(Events().PressOperation("start"));
  EXPECT_EQ(pressed, std::vector<std::string>{"PopupStart"});
}

// An inactive button is skipped by default. Passing true includes it, which lets a caller find a
// button that is hidden at the moment.
TEST_F(ButtonPress, FindButtonLooksAtInactiveOnesOnlyWhenAsked) {
  start_->gameObject().SetActive(false);
  EXPECT_EQ(Events().FindButton("start"), nullptr);
  EXPECT_EQ(Events().FindButton("start", true), start_);
  EXPECT_EQ(Events().FindButtons("start", true).size(), 1u);
}

TEST_F(ButtonPress, CallbacksRunInOrderAndOwnedOnesStopWithTheirOwner) {
  std::vector<std::string> calls;
  struct Owner : Component {};
  auto* owner = scene_.CreateGameObject("Screens")->AddComponent<Owner>();
  start_->AddListener([&calls] { calls.push_back("first"); });
  // The second argument ties the listener to a component, and the listener is dropped when that
  // component is destroyed.
  start_->AddListener([&calls] { calls.push_back("owned"); }, owner);
  start_->AddListener([&calls, this] {
    calls.push_back("adds");
    // Adds to the list while Press is running through it. The new listener must wait for the next
    // press, so "late" is missing from the first result.
    start_->AddListener([&calls] { calls.push_back("late"); });
  });

  ASSERT_TRUE(start_->Press());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "owned", "adds"}));

  calls.clear();
  scene_.Destroy(&owner->gameObject());
  // Destroy takes effect by the end of a frame, so one runs before the next press.
  h_.Frames(1);
  ASSERT_TRUE(start_->Press());
  // The second press runs the "late" added by the first and adds another, which again has to wait.
  // That is why "late" appears once and not twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "adds", "late"}));
}

}  // namespace
}  // namespace curbside
