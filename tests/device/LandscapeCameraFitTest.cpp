#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameScriptTargets.h"
#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "app/ScriptRunner.h"
#include "board/ItemContainer.h"
#include "device/SafeAreaHelper.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"
#include "transport/BusStopComponent.h"

namespace curbside {
namespace {

// How much of the screen's height the scene takes, from the back row's heads to the stop, and
// whether all of it is in view below the top bar.
struct Framing {
  float share = 0.0f;
  bool inView = false;
};

Framing FrameOf(const char* device, const std::filesystem::path& save) {
  SafeAreaHelper::ResetSharedState();
  LaunchOptions options = testing::GameHarness::HeadlessOptions(save);
  options.device = device;
  options.levelFile = (testing::GameHarness::DataDir() / "first/02.json").string();
  GameSession session(options);
  DataErrors errors;
  EXPECT_TRUE(session.Boot(errors)) << errors.Joined();
  std::vector<ScriptAction> actions;
  EXPECT_TRUE(ParseScript("wait 0.5\npress start\nwait 1\n", "test", actions, errors));
  ScriptRunner runner(std::move(actions), 0.0);
  GameScriptTargets targets(session.engine());
  while (runner.BeforeFrame(session.engine(), targets)) session.Frame(1.0 / 60.0);
  Engine& engine = session.engine();
  const Camera* camera = Camera::Main(engine);
  EXPECT_NE(camera, nullptr);
  if (!camera) return {};
  float low = 1e9f, high = -1e9f;
  auto take = [&](glm::vec3 world) {
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  };
  for (ItemContainer* stack : engine.scenes().FindObjectsOfType<ItemContainer>())
    if (!stack->OffScreen) take(stack->transform().Position() + glm::vec3(0.0f, 0.9f, 0.0f));
  const BusStopComponent* stop = BusStopComponent::Instance();
  EXPECT_NE(stop, nullptr);
  if (stop) take(stop->transform().Position() - glm::vec3(0.0f, 0.0f, 0.8f));
  float barBottom = engine.screen().Size().y;
  for (RectTransform* rect : engine.scenes().FindObjectsOfType<RectTransform>())
    if (rect->gameObject().Name() == "TopPanel") barBottom = rect->ScreenRect().y;
  SafeAreaHelper::ResetSharedState();
  return {(high - low) / engine.screen().Size().y, low >= 0.0f && high <= barBottom};
}

// Held sideways, the scene fills more of the screen's height than the upright view would give
// it, and stays whole between the top bar and the bottom edge.
TEST(LandscapeCameraFitTest, SidewaysTheSceneFillsTheHeightBelowTheTopBar) {
  testing::ScratchDir dir;
  ScopedLogCapture log;
  const Framing upright = FrameOf("phone", dir / "phone");
  const Framing sideways = FrameOf("landscape", dir / "landscape");
  EXPECT_TRUE(upright.inView);
  EXPECT_TRUE(sideways.inView);
  EXPECT_GT(sideways.share, 0.7f);
  EXPECT_GT(sideways.share, upright.share);
}

}  // namespace
}  // namespace curbside
