#include "platform/desktop/ViewportFit.h"

#include <gtest/gtest.h>

#include "platform/desktop/WindowPresenter.h"

namespace curbside {
namespace {

TEST(ViewportFitTest, FitsTheWholeFrameCentredWithBarsOnTheSpareSides) {
  struct Case {
    glm::vec2 content, area;
    PixelRect expected;
  };
  const Case cases[] = {
      {{540, 960}, {540, 960}, {0, 0, 540, 960}},       // same shape: the whole window
      {{1080, 1920}, {900, 800}, {225, 0, 450, 800}},   // tall phone, wide window: side bars
      {{1920, 1080}, {540, 960}, {0, 328, 540, 304}},   // landscape in portrait: bars above and below
      {{1080, 1920}, {2160, 3840}, {0, 0, 2160, 3840}},  // shown larger on a bigger drawable
  };
  for (const Case& c : cases) EXPECT_EQ(ViewportFit::Fit(c.content, c.area), c.expected) << c.area.x << " x " << c.area.y;
}

TEST(ViewportFitTest, RenderSizeFollowsTheRenderScaleWithinItsLimits) {
  EXPECT_EQ(WindowPresenter::RenderSize({1080, 1920}, 1.0f), glm::ivec2(1080, 1920));
  EXPECT_EQ(WindowPresenter::RenderSize({1080, 1920}, 0.75f), glm::ivec2(810, 1440));
  EXPECT_EQ(WindowPresenter::RenderSize({1080, 1920}, 0.1f), glm::ivec2(270, 480)) << "never below a quarter";
  EXPECT_EQ(WindowPresenter::RenderSize({540, 960}, 3.0f), glm::ivec2(540, 960)) << "never above the screen";
  EXPECT_EQ(WindowPresenter::RenderSize({1, 1}, 0.25f), glm::ivec2(1, 1));
}

}  // namespace
}  // namespace curbside
