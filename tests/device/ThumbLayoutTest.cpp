/*
 * Boots a headless game session for each of three device names and measures the interface it lays
 * out, in pixels. The fixture's constructor picks the device, boots the session and runs three
 * frames, so a test body starts with rects it can read. One test holds button sides and label
 * fonts against minimums scaled by the device's dpi; the other compares text rects with the screen
 * bounds of a sprite in the world. SafeAreaHelper keeps shared state, so the fixture resets it
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "device/SafeAreaHelper.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"
#include "support/WorldSpriteBounds.h"

namespace curbside {
namespace {

// Android's touch target and smallest comfortable text, in density-independent units.
constexpr float kThumbDp = 48.0f;
constexpr float kSmallestTextSp = 12.0f;

bool Overlap(const PixelRect& a, const PixelRect& b) {
  // The comparisons are strict, so rects that only share an edge do not overlap: x 0 to 10 against
  // x 10 to 20 gives false.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const PixelRect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

// The first level waiting on its start screen, headless, as a phone shows it.
class ThumbLayoutTest : public ::testing::TestWithParam<const char*> {
 protected:
  ThumbLayoutTest() {
    SafeAreaHelper::ResetSharedState();
    LaunchOptions options = testing::GameHarness::HeadlessOptions(save_.Path());
    // The device has to be in the options before the session is built from them.
    options.device = GetParam();
    session_ = std::make_unique<GameSession>(options);
    DataErrors errors;
    // A constructor cannot use the ASSERT macros, which return a value-less statement, so a failed
    // boot is reported and the frames below still run.
    EXPECT_TRUE(session_->Boot(errors)) << errors.Joined();
    for (int i = 0; i < 3; ++i) session_->Frame(1.0 / 60.0);
  }
  ~ThumbLayoutTest() override { SafeAreaHelper::ResetSharedState(); }
  Engine& E() { return session_->engine(); }
  // At 160 dpi one dp is one pixel. At 320 dpi the factor is 2, so a thumb is 96 px and the
  // smallest text 24 px.
  float PixelsPerDp() const { return session_->Device().dpi / 160.0f; }

  // Members are destroyed in reverse order, so the session goes first, while its save folder and
  // the log capture still exist.
  testing::ScratchDir save_;
  ScopedLogCapture log_;
  std::unique_ptr<GameSession> session_;
};

TEST_P(ThumbLayoutTest, EveryButtonIsAThumbWideAndEveryLabelReadable) {
  const float thumb = kThumbDp * PixelsPerDp();
  const float smallest = kSmallestTextSp * PixelsPerDp();
  int buttons = 0;
  for (Button* button : E().scenes().FindObjectsOfType<Button>(true)) {
    const PixelRect rect = button->gameObject().GetComponent<RectTransform>()->ScreenRect();
    // The shorter side is measured, so a wide but flat button fails too.
    EXPECT_GE(std::min(rect.width, rect.height), thumb) << button->Operation << " " << Describe(rect);
    ++buttons;
  }
  // A lower bound on the count keeps the loop above from passing because it found no buttons.
  EXPECT_GE(buttons, 8) << "start, settings, its close and three toggles, continue, restart";
  for (Text* text : E().scenes().FindObjectsOfType<Text>(true))
    EXPECT_GE(text->PixelFontSize(), smallest) << text->gameObject().Name() << ": \"" << text->Content << "\"";
}

// The stop's badge floats in the world; the interface's words must not sit under or over it.
TEST_P(ThumbLayoutTest, NoTextOnTheStartScreenMeetsTheStopBadge) {
  const SpriteRenderer* badge = nullptr;
  for (SpriteRenderer* sprite : E().scenes().FindObjectsOfType<SpriteRenderer>())
    if (sprite->gameObject().Parent() && sprite->gameObject().Parent()->Name() == "Badge") badge = sprite;
  ASSERT_NE(badge, nullptr);
  const PixelRect disc = testing::WorldSpriteBounds(E(), *badge);
  // A badge outside the screen would meet no text and let the test pass for nothing.
  ASSERT_TRUE(Overlap(disc, E().screen().FullRect())) << "the badge is on screen " << Describe(disc);
  int texts = 0;
  for (Text* text : E().scenes().FindObjectsOfType<Text>()) {
    if (!text->IsActiveAndEnabled() || text->Content.empty()) continue;
    const PixelRect rect = text->gameObject().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FALSE(Overlap(rect, disc)) << "\"" << text->Content << "\" " << Describe(rect) << " meets the badge "
                                      << Describe(disc);
    ++texts;
  }
  EXPECT_GE(texts, 3) << "the start hint, the play label and the counters are shown";
}

INSTANTIATE_TEST_SUITE_P(Phones, ThumbLayoutTest, ::testing::Values("phone", "notch", "budget"));

}  // namespace
}  // namespace curbside
