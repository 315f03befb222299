#include "platform/quality/FrameGate.h"

#include <gtest/gtest.h>

#include <vector>

namespace curbside {
namespace {

// The display frames of `seconds` at `hz`, each with a little jitter, and the ones taken.
std::vector<double> TakenFrames(int hz, int target, double seconds) {
  FrameGate gate;
  std::vector<double> taken;
  const int frames = static_cast<int>(seconds * hz);
  for (int i = 0; i < frames; ++i) {
    const double jitter = (i % 3 - 1) * 0.0008;
    if (auto dt = gate.Offer(i / static_cast<double>(hz) + jitter, target)) taken.push_back(*dt);
  }
  return taken;
}

TEST(FrameGateTest, TakesFramesAtTheTargetRateWhateverTheDisplayRate) {
  struct Case { int hz; int target; int expectedPerSecond; };
  const Case cases[] = {{60, 60, 60}, {60, 30, 30}, {120, 60, 60}, {120, 30, 30}, {90, 60, 60}, {60, 0, 60}};
  for (const Case& c : cases) {
    const std::vector<double> taken = TakenFrames(c.hz, c.target, 2.0);
    EXPECT_NEAR(static_cast<double>(taken.size()) / 2.0, c.expectedPerSecond, 1.0)
        << c.hz << " Hz display, target " << c.target;
  }
}

TEST(FrameGateTest, HandsTheGameTheTimeSinceTheLastFrameTakenClampedAfterAStall) {
  FrameGate gate;
  EXPECT_DOUBLE_EQ(*gate.Offer(10.0, 30), 1.0 / 30.0);  // the first frame: one period
  EXPECT_FALSE(gate.Offer(10.0 + 1.0 / 60.0, 30));
  EXPECT_NEAR(*gate.Offer(10.0 + 2.0 / 60.0, 30), 1.0 / 30.0, 1e-9);
  EXPECT_DOUBLE_EQ(*gate.Offer(15.0, 30), FrameGate::kMaxFrameSeconds);  // a tab in the background
}

}  // namespace
}  // namespace curbside
