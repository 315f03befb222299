/*
 * Boots a whole game session on a small level written to a scratch directory, plays a script of
 * taps and then inspects the dock. For each slot it compares the count badge with the passengers
 * held, and works out where each passenger is drawn from its standing point plus the animator's
 * offset and scale. It also checks that the standing points alone would overflow the pad, so the
 * drawing adjustment is really put to the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "device/SafeAreaHelper.h"
#include "flow/ItemComponent.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Scene.h"
#include "presentation/DockSlotDisplay.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"
#include "support/SessionScript.h"
#include "transport/DockComponent.h"

namespace curbside {
namespace {

// Four taps send four groups of twelve, twelve, eight and four into the dock, their buses not
// coming: the biggest groups stand on lattices wider than their pads.
constexpr const char* kLevel = R"({
  "name": "Dock display",
  "handler": {"ItemTypes": 6, "Moves": 9, "ObjectiveAmount": 40, "BusList": ["Color6_X"]},
  "rows": [
    "S1  S3  S4  S2",
    "S1  S3  S4  S5",
    "F1  F3  F4  F5"
  ]
})";

class DockSlotDisplayTest : public ::testing::Test {
 protected:
  DockSlotDisplayTest() {
    // This state is shared and outlives a single session, so it is reset before booting and again
    // in the destructor, to keep tests independent of each other.
    SafeAreaHelper::ResetSharedState();
    testing::ScratchDir::Write(dir_ / "dock.json", kLevel);
    LaunchOptions options = testing::GameHarness::HeadlessOptions(dir_ / "save");
    options.levelFile = (dir_ / "dock.json").string();
    options.seed = 3;
    session_ = std::make_unique<GameSession>(options);
    DataErrors errors;
    // An EXPECT, since a fatal ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(session_->Boot(errors)) << errors.Joined();
  }
  ~DockSlotDisplayTest() override { SafeAreaHelper::ResetSharedState(); }
  Engine& E() { return session_->engine(); }

  // A failed ASSERT here leaves only this helper; the calling test carries on with whatever state
  // was reached.
  void Play(const std::string& script) { ASSERT_TRUE(testing::PlaySessionScript(*session_, script)); }

  // Members are destroyed in reverse order, so the session goes first, while its directory and the
  // log capture still exist.
  testing::ScratchDir dir_;
  ScopedLogCapture log_;
  std::unique_ptr<GameSession> session_;
};

TEST_F(DockSlotDisplayTest, EveryGroupIsDrawnInsideItsPadAndItsCountIsShown) {
  // The pauses between taps give each group time to set off, and the last 3 s let all four settle
  // in the dock before anything is measured.
  Play("wait 0.5\npress start\nwait 1.5\ntap 0 0\nwait 0.4\ntap 1 0\nwait 0.4\ntap 2 0\nwait 0.4\ntap 3 0\nwait 3\n");
  DockComponent* dock = DockComponent::Instance();
  ASSERT_NE(dock, nullptr);
  int filled = 0;
  float widest = 0.0f;
  for (DockComponent::DockItem& slot : dock->GetDockItems()) {
    GameObject* object = slot.Slot.Get();
    ASSERT_NE(object, nullptr);
    const DockSlotDisplay* display = object->GetComponent<DockSlotDisplay>();
    ASSERT_NE(display, nullptr);
    GameObject* badge = display->Badge.Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->ActiveSelf(), !slot.Characters.empty());
    if (slot.Characters.empty()) continue;
    ++filled;
    EXPECT_EQ(display->Count.Get()->Content, std::to_string(slot.Characters.size()));
    const glm::vec3 middle = object->transform().Position();
    for (const auto& ref : slot.Characters) {
      const ItemComponent* passenger = ref.Get();
      ASSERT_NE(passenger, nullptr);
      const Animator* animator = passenger->GetAnimator();
      const glm::vec3 stands = passenger->transform().Position();
      const glm::vec3 drawn = stands + animator->DrawOffset();
      widest = std::max(widest, std::abs(stands.x - middle.x));
      // The pad is 1.22 square; a drawn figure, its arms included, keeps inside it.
      const float halfFigure = 0.23f * animator->DrawScale();
      // Half of the 1.22 pad is 0.61. At a draw scale of 1 a figure's centre may be at most 0.61 -
      // 0.23 = 0.38 from the middle; a smaller scale allows more.
      EXPECT_LE(std::abs(drawn.x - middle.x) + halfFigure, 0.61f) << object->Name();
      EXPECT_LE(std::abs(drawn.z - middle.z) + halfFigure, 0.61f) << object->Name();
    }
  }
  EXPECT_EQ(filled, 4);
  // Keeps the checks above from passing trivially: some passenger must stand more than 0.38 from
  // the middle in x, where a full-size figure would stick out.
  EXPECT_GT(widest + 0.23f, 0.61f) << "the standing points themselves reach past the pad";
}

}  // namespace
}  // namespace curbside
