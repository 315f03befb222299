/*
 * Runs a confetti burst in a real scene and judges it by the child objects it creates. The fixture
 * builds the burst on an inactive object; a test activates it, runs a frame so that the pieces
 * exist, then reads their rectangles and images as time passes. The tests cover the fall, the spin
 * and tumble, the lifetime, the cleanup on switching off, and that a repeated burst is identical
 * without drawing from the shared random generator.
 */
#include "presentation/ConfettiBurst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

// The default 540 x 960 screen under a 1080 x 1920 canvas, the burst switched off until a test
// switches it on, as the completion screen does.
class ConfettiTest : public ::testing::Test {
 protected:
  ConfettiTest() : scene_(h_.NewScene()) {
    confetti_ = scene_.CreateGameObject("WinConfettis");
    // Switched off before the components are added, so the burst cannot start before Count and
    // Lifetime are set below.
    confetti_->SetActive(false);
    confetti_->AddComponent<RectTransform>();
    confetti_->AddComponent<Canvas>()->ReferenceResolution = {1080.0f, 1920.0f};
    burst_ = confetti_->AddComponent<ConfettiBurst>();
    burst_->Count = 12;
    burst_->Lifetime = 3.0f;
  }

  std::vector<RectTransform*> Pieces() {
    std::vector<RectTransform*> pieces;
    // An object whose destruction has been requested can still be listed among the children, so it
    // is skipped here and does not count as a live piece.
    for (GameObject* child : confetti_->Children())
      if (!child->IsDestroyRequested()) pieces.push_back(child->GetComponent<RectTransform>());
    return pieces;
  }
  std::vector<PixelRect> Rects() {
    std::vector<PixelRect> rects;
    for (RectTransform* piece : Pieces()) rects.push_back(piece->ScreenRect());
    return rects;
  }

  // Declared before scene_, which is a reference to a scene that this harness creates.
  testing::GameHarness h_;
  Scene& scene_;
  GameObject* confetti_ = nullptr;
  ConfettiBurst* burst_ = nullptr;
};

TEST_F(ConfettiTest, SwitchingOnThrowsCountPiecesFromAboveTheScreenThatFallAcrossIt) {
  confetti_->SetActive(true);
  h_.Frames(1);
  const std::vector<PixelRect> start = Rects();
  ASSERT_EQ(start.size(), 12u);
  // Screen y grows upwards here, so a falling piece loses y. The 20 pixels let a piece overlap the
  // top edge slightly at the start.
  for (const PixelRect& r : start) EXPECT_GE(r.y, 960.0f - 20.0f) << "a piece starts on screen";

  h_.Seconds(1.5f);
  const std::vector<PixelRect> later = Rects();
  ASSERT_EQ(later.size(), start.size());
  int onScreen = 0;
  // Pieces are paired by index, which needs the same children in the same order; the size check
  // above guards against one having gone.
  for (std::size_t i = 0; i < later.size(); ++i) {
    EXPECT_LT(later[i].y, start[i].y - 100.0f) << "piece " << i << " did not fall";
    onScreen += later[i].y < 960.0f && later[i].y > 0.0f ? 1 : 0;
  }
  EXPECT_GT(onScreen, 6);
}

TEST_F(ConfettiTest, PiecesNeverTakeThePointerAndSpinAndTumbleAsTheyFall) {
  confetti_->SetActive(true);
  h_.Frames(1);
  for (RectTransform* piece : Pieces()) {
    EXPECT_FALSE(piece->gameObject().GetComponent<Image>()->RaycastTarget);
    EXPECT_EQ(h_.E().eventSystem().Raycast(piece->ScreenRect().Center()), nullptr);
  }
  RectTransform* first = Pieces().front();
  const Image* paper = first->gameObject().GetComponent<Image>();
  const glm::vec4 front = paper->Color;
  glm::vec2 narrowest = first->SizeDelta, widest = first->SizeDelta;
  float turned = 0.0f;
  float lastRotation = paper->Rotation;
  bool showedBack = false;
  // 90 frames are 1.5 s, half the lifetime, so the piece and its image still exist throughout the
  // loop.
  for (int frame = 0; frame < 90; ++frame) {
    h_.Frames(1);
    narrowest = glm::min(narrowest, first->SizeDelta);
    widest = glm::max(widest, first->SizeDelta);
    float step = std::fabs(paper->Rotation - lastRotation);
    // Takes the shorter way round, so that a wrap of the angle is not counted as a big turn: from
    // 350 to 10 degrees the difference is 340, and min(340, 20) adds 20.
    turned += std::min(step, 360.0f - step);
    lastRotation = paper->Rotation;
    showedBack = showedBack || paper->Color != front;
  }
  EXPECT_GT(widest.x, narrowest.x * 2.0f) << "no tumble about one axis";
  EXPECT_GT(widest.y, narrowest.y * 1.5f) << "no tumble about the other";
  // Even when turned edge-on, a piece keeps at least 2 units in both directions.
  EXPECT_GE(glm::min(narrowest.x, narrowest.y), 2.0f);
  EXPECT_GT(turned, 120.0f) << "the piece did not spin";
  EXPECT_TRUE(showedBack) << "the back of the paper never showed";
}

TEST_F(ConfettiTest, ABurstHasSeveralCutsOfPaperAndLeavesTheSharedRandomDrawsAlone) {
  burst_->Count = 40;
  Random::Shared().InitState(99);
  // A twin generator with the same seed. If the burst took even one shared draw, the two sequences
  // would be out of step at the final comparison.
  Random expected(99);
  confetti_->SetActive(true);
  h_.Frames(1);
  std::set<std::string> sprites;
  for (RectTransform* piece : Pieces()) sprites.insert(piece->gameObject().GetComponent<Image>()->Sprite);
  EXPECT_EQ(sprites, (std::set<std::string>{"", "Circle", "Triangle"})) << "paper of one cut only";
  EXPECT_EQ(Random::Shared().Range(0, 1 << 30), expected.Range(0, 1 << 30));
}

TEST_F(ConfettiTest, PiecesRemoveThemselvesAfterTheirLifetime) {
  confetti_->SetActive(true);
  // The two waits lie on either side of the 3 s lifetime: all pieces are there at 2.9 s and gone
  // by 3.1 s.
  h_.Seconds(2.9f);
  EXPECT_EQ(Pieces().size(), 12u);
  h_.Seconds(0.2f);
  EXPECT_TRUE(Pieces().empty());
}

TEST_F(ConfettiTest, EveryBurstLooksTheSameAndSwitchingOffClearsTheLastOne) {
  confetti_->SetActive(true);
  h_.Frames(1);
  const std::vector<PixelRect> first = Rects();
  confetti_->SetActive(false);
  h_.Frames(1);
  EXPECT_TRUE(Pieces().empty());

  confetti_->SetActive(true);
  h_.Frames(1);
  // An exact comparison, so position, size and order must all repeat, not just the number of
  // pieces.
  EXPECT_EQ(Rects(), first);
}

}  // namespace
}  // namespace curbside
