/*
 * Tests SafeAreaHelper and NarrowScreenUIPos on small canvases built from JSON, by changing the
 * engine's screen and running frames. The usual path is to set the screen, spawn a canvas, run a
 * frame and compare the container's anchors, which are fractions of the screen, with the expected
 * safe area. The fixture counts the two static change events, so a test can tell a turn from a
 * resize. The list of helpers and the last seen screen values are shared between helpers, so the
 * order in which canvases are spawned and destroyed matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "DeviceTestScene.h"
#include "device/NarrowScreenUIPos.h"
#include "device/SafeAreaHelper.h"
#include "platform/screen/DeviceProfileTable.h"
#include "platform/ui/RectTransform.h"

namespace curbside {
namespace {

// A canvas with a safe-area helper, its "SafeArea" container stretched over the whole canvas,
// and a bar along the container's top edge.
std::string CanvasJson(const std::string& name, bool withContainer = true) {
  // The leading comma belongs to this string, so leaving the container out still gives valid JSON.
  const std::string container = R"(, "children": [{"name": "SafeArea", "components": [
      {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}],
      "children": [{"name": "TopBar", "components": [
        {"type": "RectTransform", "AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1], "SizeDelta": [0, 200]}]}]}])";
  // The name is inserted as it is, so it must not contain quotes or backslashes.
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "SafeAreaHelper"}])" + (withContainer ? container : "") + "}";
}

::testing::AssertionResult AnchorsNear(const RectTransform& rect, glm::vec2 min, glm::vec2 max) {
  // In anchor units: on an axis of 2400 pixels this allows an error of about 0.024 pixels.
  const float tolerance = 1e-5f;
  if (glm::all(glm::lessThanEqual(glm::abs(rect.AnchorMin - min), glm::vec2(tolerance))) &&
      glm::all(glm::lessThanEqual(glm::abs(rect.AnchorMax - max), glm::vec2(tolerance))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "anchors (" << rect.AnchorMin.x << ", " << rect.AnchorMin.y << ") to ("
                                       << rect.AnchorMax.x << ", " << rect.AnchorMax.y << "), expected (" << min.x
                                       << ", " << min.y << ") to (" << max.x << ", " << max.y << ")";
}

class SafeArea : public test::DeviceTest {
 protected:
  // The base constructor has already reset the shared state, so the listeners are added after that
  // reset. They capture this fixture and must not be called once it is gone.
  SafeArea() {
    SafeAreaHelper::onOrientationChange().AddListener([this] { ++orientationChanges_; });
    SafeAreaHelper::onResolutionChange().AddListener([this] { ++resolutionChanges_; });
  }

  void Use(const DeviceProfile& device) { device.ApplyTo(E().screen(), E().quality()); }
  static const DeviceProfile& Notch() { return *DeviceProfileTable::Find("notch"); }
  // Takes the first child as the container, so it must not be used on a canvas made with
  // withContainer set to false.
  static RectTransform& Container(GameObject* canvas) { return *canvas->Children()[0]->GetComponent<RectTransform>(); }

  int orientationChanges_ = 0;
  int resolutionChanges_ = 0;
};

TEST_F(SafeArea, ContainerIsAnchoredToTheSafeAreaBeforeTheFirstTick) {
  // Expected anchors are the edges of the safe rect divided by the screen size. In the first case
  // y runs from 100 to 100 + 2200 = 2300 of 2400; in the last, x runs from 48 to 48 + 1824 = 1872
  // of 1920.
  struct Case {
    const char* what;
    int width, height;
    PixelRect safe;
    glm::vec2 min, max;
  } cases[] = {
      {"bars top and bottom", 1080, 2400, {0, 100, 1080, 2200}, {0, 100.0f / 2400}, {1, 2300.0f / 2400}},
      {"all of the screen", 1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
      {"rounded corners at the sides", 1920, 1080, {48, 0, 1824, 1080}, {48.0f / 1920, 0}, {1872.0f / 1920, 1}},
  };
  for (const Case& c : cases) {
    E().screen().SetSize(c.width, c.height);
    E().screen().SetSafeArea(c.safe);
    GameObject* canvas = Spawn(CanvasJson(c.what));
    h_.Frames(1);
    EXPECT_TRUE(AnchorsNear(Container(canvas), c.min, c.max)) << c.what;
    // Removed at once, so the next case starts with a helper of its own rather than a second one
    // beside this.
    ActiveScene().DestroyImmediate(canvas);
  }
}

TEST_F(SafeArea, InterfaceInsideTheContainerStaysClearOfTheNotchAndHomeIndicator) {
  Use(Notch());
  GameObject* canvas = Spawn(CanvasJson("Canvas"));
  h_.Frames(1);
  // Screen y counts from the bottom: 63 pixels are kept free below and 132 above, so the container
  // is 2340 - 132 - 63 = 2145 tall and ends at 2208.
  EXPECT_TRUE(test::RectNear(Container(canvas).ScreenRect(), {0, 63, 1080, 2340 - 132 - 63}));
  auto* topBar = canvas->Children()[0]->Children()[0]->GetComponent<RectTransform>();
  // The bar hangs from the container's top edge, not the screen's: its 200 units reach from 2208
  // down to 2008. At a width of 1080 one canvas unit is one pixel.
  EXPECT_TRUE(test::RectNear(topBar->ScreenRect(), {0, 2340 - 132 - 200, 1080, 200}));
}

TEST_F(SafeArea, RotatingTheDeviceReanchorsAndRaisesOnlyTheOrientationChange) {
  Use(Notch());
  GameObject* canvas = Spawn(CanvasJson("Canvas"));
  h_.Frames(1);

  Use(Notch().Rotate());  // size, orientation and safe area in one go
  h_.Frames(1);

  EXPECT_EQ(orientationChanges_, 1);
  EXPECT_EQ(resolutionChanges_, 0) << "the orientation step already recorded the new size";
  EXPECT_TRUE(SafeAreaHelper::isLandscape());
  // The notch is now on the left and the home indicator on the right.
  EXPECT_TRUE(AnchorsNear(Container(canvas), {132.0f / 2340, 0}, {(2340.0f - 63) / 2340, 1}));
  // The free length is still 2145 pixels, now along x from 132 to 2277, while y uses the full
  // 1080.
  EXPECT_TRUE(test::RectNear(Container(canvas).ScreenRect(), {132, 0, 2340 - 132 - 63, 1080}));
}

TEST_F(SafeArea, ResizeWithoutTurningRaisesTheResolutionChangeAndTakesLandscapeFromTheAspect) {
  Spawn(CanvasJson("Canvas"));
  // This frame gives the helper its starting values, against which the change below is measured.
  h_.Frames(1);

  // A split-screen window wider than tall while the phone is still held upright.
  E().screen().SetSize(1300, 1200);
  // Set after the size, so the next frame meets an upright device whose window is 1300 wide and
  // 1200 tall. Since 1300 > 1200, isLandscape is true although no turn is reported.
  E().screen().SetOrientation(ScreenOrientation::Portrait);
  h_.Frames(1);

  EXPECT_EQ(resolutionChanges_, 1);
  EXPECT_EQ(orientationChanges_, 0);
  EXPECT_TRUE(SafeAreaHelper::isLandscape());
}

TEST_F(SafeArea, OnlyTheFirstRegisteredHelperWatchesAndTheNextTakesOverWhenItIsDestroyed) {
  Use(*DeviceProfileTable::Find("phone"));
  // Spawn order decides the roles: this helper registers first and becomes the watcher.
  GameObject* first = Spawn(CanvasJson("First"));
  GameObject* second = Spawn(CanvasJson("Second"));
  h_.Frames(1);
  ASSERT_EQ(SafeAreaHelper::Helpers().size(), 2u);

  // With the watcher switched off, the second helper does not notice a change.
  first->GetComponent<SafeAreaHelper>()->SetEnabled(false);
  // Leaves 100 pixels free at both ends of the 1920: the anchors should become 100 / 1920 and (100
  // + 1720) / 1920, but not while the watcher is off.
  E().screen().SetSafeArea({0, 100, 1080, 1720});
  h_.Frames(2);
  EXPECT_TRUE(AnchorsNear(Container(second), {0, 0}, {1, 1}));

  // The watcher back on: one change re-anchors both.
  first->GetComponent<SafeAreaHelper>()->SetEnabled(true);
  // The change made while the watcher was off is still pending, so it is found now without
  // touching the screen again.
  h_.Frames(1);
  EXPECT_TRUE(AnchorsNear(Container(first), {0, 100.0f / 1920}, {1, 1820.0f / 1920}));
  EXPECT_TRUE(AnchorsNear(Container(second), {0, 100.0f / 1920}, {1, 1820.0f / 1920}));

  // Hand-over: once the first is gone, the second watches.
  ActiveScene().Destroy(first);
  // Lets the destruction finish before the safe area changes, so the change can be seen by the
  // second helper alone.
  h_.Frames(1);
  E().screen().SetSafeArea({0, 0, 1080, 1800});
  h_.Frames(1);
  ASSERT_EQ(SafeAreaHelper::Helpers().size(), 1u);
  EXPECT_TRUE(AnchorsNear(Container(second), {0, 0}, {1, 1800.0f / 1920}));
}

TEST_F(SafeArea, HelperWithoutContainerLogsAnErrorButStillWatches) {
  Spawn(CanvasJson("Bare", false));
  h_.Frames(1);
  EXPECT_TRUE(h_.log->Contains(LogLevel::Error, "Couldn't find safe area container on Bare"));

  // The missing container prevents anchoring but not watching: the turn must still reach the
  // listeners.
  Use(Notch().Rotate());
  h_.Frames(1);
  EXPECT_EQ(orientationChanges_, 1);
}

TEST_F(SafeArea, HelperInALaterSceneAppliesTheSafeAreaButKeepsTheRunsChangeDetection) {
  Spawn(CanvasJson("Canvas"));
  h_.Frames(1);
  // The values last seen are static and survive the scene, unlike the helper that recorded them.
  h_.NewScene("Later");  // the first helper goes with its scene
  Use(Notch().Rotate());
  h_.Frames(1);
  EXPECT_EQ(orientationChanges_, 0) << "nobody watches between the scenes";

  GameObject* later = Spawn(CanvasJson("Later"));
  h_.Frames(1);
  // The new helper anchors its own container to the current safe area, whether or not a change is
  // reported.
  EXPECT_TRUE(AnchorsNear(Container(later), {132.0f / 2340, 0}, {(2340.0f - 63) / 2340, 1}));
  EXPECT_EQ(orientationChanges_, 1) << "the turn is measured against the values taken by the first helper";
}

TEST_F(SafeArea, SizesComeFromTheFirstHelperThatHasThem) {
  EXPECT_EQ(SafeAreaHelper::GetCanvasSize(), glm::vec2(0.0f)) << "no helper registered";

  E().screen().SetSize(1080, 2340);
  // Registered first but without a container: it can answer for the canvas size, while the safe
  // area size has to come from the second canvas.
  Spawn(CanvasJson("Bare", false));
  GameObject* withContainer = Spawn(CanvasJson("Canvas"));
  // Anchoring moves the anchors and leaves SizeDelta alone, so this value survives the frame. It
  // is negative because a stretched rect stores its difference from the anchored area.
  Container(withContainer).SizeDelta = {-40, -60};
  h_.Frames(1);

  EXPECT_EQ(SafeAreaHelper::GetCanvasSize(), glm::vec2(1080, 2340));
  EXPECT_EQ(SafeAreaHelper::GetSafeAreaSize(), glm::vec2(-40, -60)) << "the size relative to its anchors";
}

TEST_F(SafeArea, NarrowScreenElementMovesOnlyOnScreensTallerThanTwoToOne) {
  MainCamera();
  // The limit itself does not count: 2160 / 1080 is exactly 2 and leaves y at 10, while 2340 /
  // 1080 is about 2.17 and moves it to 5.
  struct Case {
    int width, height;
    float y;
  } cases[] = {{1080, 1920, 10.0f}, {1080, 2160, 10.0f}, {1080, 2340, 5.0f}};
  for (const Case& c : cases) {
    E().screen().SetSize(c.width, c.height);
    GameObject* element = Spawn(R"({"name": "Banner", "position": [0, 10, 0], "components": [{"type": "NarrowScreenUIPos"}]})");
    // Read with no frame in between, so the move must have happened by the time Spawn returns.
    EXPECT_FLOAT_EQ(element->transform().Position().y, c.y) << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace curbside
