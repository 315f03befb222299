/*
 * Pins down the quality settings: the limits on the level, how often frames are drawn, the queue
 * of shaders to warm up, and the simulated slow device. Each test starts from a default
 * QualitySettings and reads back what its setters did.
 */
#include <gtest/gtest.h>

#include "platform/quality/QualitySettings.h"
#include "platform/quality/ShaderVariantCollection.h"

namespace curbside {
namespace {

TEST(QualitySettings, LevelsAreClampedAndTheLowestDrawsLess) {
  QualitySettings quality;
  EXPECT_EQ(quality.Level(), QualitySettings::kDefaultLevel);
  quality.SetLevel(-3);
  EXPECT_EQ(quality.Level(), 0);
  const QualityLevel low = quality.Current();
  quality.SetLevel(7);
  EXPECT_EQ(quality.Level(), static_cast<int>(quality.Levels().size()) - 1);
  EXPECT_EQ(low.msaaSamples, 0);
  EXPECT_TRUE(low.simpleLighting);
  EXPECT_LT(low.renderScale, quality.Levels()[QualitySettings::kDefaultLevel].renderScale);
}

TEST(QualitySettings, RenderIntervalDrawsEveryNthFrame) {
  QualitySettings quality;
  quality.SetRenderFrameInterval(3);
  int drawn = 0;
  // Twelve frames at an interval of 3 hold exactly four drawn ones, whichever frame of the three
  // is chosen.
  for (std::int64_t frame = 1; frame <= 12; ++frame) drawn += quality.ShouldRenderFrame(frame) ? 1 : 0;
  EXPECT_EQ(drawn, 4);
  quality.SetRenderFrameInterval(0);
  EXPECT_EQ(quality.RenderFrameInterval(), 1);
}

TEST(QualitySettings, WarmUpQueuesEachProgramOnceForTheRenderer) {
  QualitySettings quality;
  quality.WarmUp({"Game", {"lit", "outline"}});
  quality.WarmUp({"More", {"outline", "shadow depth"}});
  // The name shared by both collections appears once, in first-queued order. Taking empties the
  // queue, but the record of warmed-up shaders keeps its three names.
  EXPECT_EQ(quality.TakeShadersToWarmUp(), (std::vector<std::string>{"lit", "outline", "shadow depth"}));
  EXPECT_TRUE(quality.TakeShadersToWarmUp().empty());
  EXPECT_EQ(quality.WarmedUpShaders().size(), 3u);
}

TEST(QualitySettings, SlowDeviceLengthensFramesButNotAPausedClock) {
  QualitySettings quality;
  EXPECT_FLOAT_EQ(quality.DeviceSmoothFrameSeconds(1.0f / 60, 1.0f), 1.0f / 60);
  quality.SetSimulatedFrameSeconds(1.0f / 14);
  EXPECT_FLOAT_EQ(quality.DeviceSmoothFrameSeconds(1.0f / 60, 1.0f), 1.0f / 14);
  EXPECT_FLOAT_EQ(quality.DeviceSmoothFrameSeconds(0.2f, 1.0f), 0.2f) << "a slower real frame wins";
  // The simulated frame is scaled too: 0.5 / 14 is about 0.036, longer than the 1/120 passed in.
  EXPECT_FLOAT_EQ(quality.DeviceSmoothFrameSeconds(1.0f / 120, 0.5f), 0.5f / 14) << "game time runs at half speed";
  EXPECT_EQ(quality.DeviceSmoothFrameSeconds(0.0f, 0.0f), 0.0f) << "paused";
}

}  // namespace
}  // namespace curbside
