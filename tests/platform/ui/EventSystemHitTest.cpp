/*
 * Checks which interface object lies under a screen point, and in what order when several overlap.
 * Most tests build a small canvas and ask for a raycast directly, with no frame in between, so the
 * answer has to follow the current state of the objects. The pointer queries differ: they use the
 * position of the mouse or of a finger, which is known only after queued input has been handled by
 * a frame. Canvas order is compared first, then the order within the hierarchy.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/EventSystem.h"
#include "UiTestScene.h"

namespace curbside {
namespace {

using test::Centred;

// The centre of the 1080 x 1920 screen, and a point well away from every element below.
constexpr glm::vec2 kCentre{540, 960};
constexpr glm::vec2 kEmpty{50, 50};

class EventSystemHit : public test::UiTest {};

TEST_F(EventSystemHit, OnlyActiveEnabledRaycastTargetsOnActiveCanvasesAreHit) {
  struct Case {
    const char* what;
    // Changes one thing on a freshly built canvas, so a failing case points to a single condition.
    // The first case changes nothing and proves that the setup can be hit at all.
    std::function<void(Canvas&, GameObject& panel, Image& image)> change;
    bool hit;
  } cases[] = {
      {"as built", [](Canvas&, GameObject&, Image&) {}, true},
      {"raycast target off", [](Canvas&, GameObject&, Image& i) { i.RaycastTarget = false; }, false},
      {"image disabled", [](Canvas&, GameObject&, Image& i) { i.SetEnabled(false); }, false},
      {"image object inactive", [](Canvas&, GameObject&, Image& i) { i.gameObject().SetActive(false); }, false},
      {"parent panel inactive", [](Canvas&, GameObject& p, Image&) { p.SetActive(false); }, false},
      {"canvas disabled", [](Canvas& c, GameObject&, Image&) { c.SetEnabled(false); }, false},
      {"canvas object inactive", [](Canvas& c, GameObject&, Image&) { c.gameObject().SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* panel = MakeRect("Panel", &canvas->gameObject(), Centred({0, 0}, {400, 400}));
    auto* image = Make<Image>("Image", &panel->gameObject(), Centred({0, 0}, {200, 200}));

    c.change(*canvas, panel->gameObject(), *image);
    EXPECT_EQ(Events().Raycast(kCentre) != nullptr, c.hit) << c.what;
    EXPECT_EQ(Events().Raycast(kEmpty), nullptr) << c.what;
    // Removed at once rather than at the end of a frame, since no frame runs here. A canvas left
    // over from the "as built" case would still be hit at the centre and spoil the cases that
    // expect nothing.
    scene_.DestroyImmediate(&canvas->gameObject());
  }
}

TEST_F(EventSystemHit, MousePointerIsOverTheInterfaceOnlyInsideATarget) {
  Canvas* canvas = MakeCanvas("Canvas");
  // The panel covers x from 440 up to, but not including, 640.
  Make<Image>("Panel", &canvas->gameObject(), Centred({0, 0}, {200, 200}));
  In().QueueMouseMove(kCentre);
  h_.Frames(1);
  EXPECT_TRUE(Events().IsPointerOverGameObject());
  In().QueueMouseMove({640, 960});  // the right edge is outside: rects are half-open
  h_.Frames(1);
  EXPECT_FALSE(Events().IsPointerOverGameObject());
}

// Text is not a raycast target by default, unlike Image, so a caption does not take input from
// what it is drawn on.
TEST_F(EventSystemHit, LabelsLetThePointerThroughUnlessMadeTargets) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* label = Make<Text>("Caption", &canvas->gameObject(), Centred({0, 0}, {300, 80}));
  label->Content = "Level 1";
  EXPECT_EQ(Events().Raycast(kCentre), nullptr);
  label->RaycastTarget = true;
  EXPECT_EQ(Events().Raycast(kCentre), &label->gameObject());
}

TEST_F(EventSystemHit, HigherSortOrderCanvasIsHitFirstWhateverTheSceneOrder) {
  // The popup comes first in the scene but has the higher order, so scene order alone would give
  // the wrong answer.
  Canvas* popup = MakeCanvas("Popup", 5);
  Canvas* hud = MakeCanvas("Hud", 0);
  auto* popupImage = Make<Image>("Window", &popup->gameObject(), Centred({0, 0}, {300, 300}));
  auto* hudImage = Make<Image>("Bar", &hud->gameObject(), Centred({0, 0}, {600, 100}));

  EXPECT_EQ(Events().Raycast(kCentre), &popupImage->gameObject());
  // RaycastAll lists the hits from the topmost down, so its first entry is what Raycast returns.
  EXPECT_EQ(Events().RaycastAll(kCentre),
            (std::vector<GameObject*>{&popupImage->gameObject(), &hudImage->gameObject()}));

  popup->SortOrder = -1;
  EXPECT_EQ(Events().Raycast(kCentre), &hudImage->gameObject());
  popup->SortOrder = 0;  // equal orders: the later canvas in the scene covers the earlier
  EXPECT_EQ(Events().Raycast(kCentre), &hudImage->gameObject());
}

TEST_F(EventSystemHit, WithinACanvasChildrenAndLaterSiblingsAreOnTop) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* back = Make<Image>("Back", &canvas->gameObject(), Centred({0, 0}, {500, 500}));
  auto* child = Make<Image>("Child", &back->gameObject(), Centred({0, 0}, {100, 100}));
  auto* sibling = Make<Image>("Sibling", &canvas->gameObject(), Centred({200, 0}, {100, 100}));

  // Back and Child both cover x 540, and the child wins over its parent. At x 740 Back, which ends
  // at 790, is covered by Sibling, which spans 690 to 790. At x 340 Back is alone.
  EXPECT_EQ(Events().Raycast(kCentre), &child->gameObject());
  EXPECT_EQ(Events().Raycast(kCentre + glm::vec2(200, 0)), &sibling->gameObject());
  EXPECT_EQ(Events().Raycast(kCentre + glm::vec2(-200, 0)), &back->gameObject());
}

TEST_F(EventSystemHit, TouchesAreTestedByFingerId) {
  Canvas* canvas = MakeCanvas("Canvas");
  MakeButton("Settings", &canvas->gameObject(), Centred({0, 0}, {200, 200}), "settings");
  // The ids 3 and 7 differ from the positions 0 and 1 in the touch list, so a lookup by index
  // instead of by finger would fail here.
  In().QueueTouch(3, TouchPhase::Began, kEmpty);
  In().QueueTouch(7, TouchPhase::Began, kCentre);
  h_.Frames(1);
  ASSERT_EQ(In().TouchCount(), 2);

  EXPECT_FALSE(Events().IsPointerOverGameObject(3));
  EXPECT_TRUE(Events().IsPointerOverGameObject(7));
  EXPECT_FALSE(Events().IsPointerOverGameObject(9)) << "no such finger";
  // What the tap input asks: is any touch over the interface? Only the second one is.
  bool anyOver = false;
  for (const Touch& t : In().Touches()) anyOver = anyOver || Events().IsPointerOverGameObject(t.fingerId);
  EXPECT_TRUE(anyOver);
  EXPECT_FALSE(Events().IsPointerOverGameObject()) << "the mouse has not moved from the corner";
}

TEST_F(EventSystemHit, ButtonWithoutAGraphicIsHitThroughItsOwnRect) {
  Canvas* canvas = MakeCanvas("Canvas");
  // With no Image or Text on the object, the button's own rect takes the hit, which allows
  // invisible touch areas.
  auto* button = Make<Button>("Invisible", &canvas->gameObject(), Centred({0, 0}, {200, 200}));
  EXPECT_EQ(Events().Raycast(kCentre), &button->gameObject());
  // Disabling the component removes the hit area, whereas setting Interactable to false keeps it.
  button->SetEnabled(false);
  EXPECT_EQ(Events().Raycast(kCentre), nullptr);
}

}  // namespace
}  // namespace curbside
