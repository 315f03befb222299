#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/BoardView.h"
#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "board/ItemContainer.h"
#include "device/CameraThumbZoom.h"
#include "device/SafeAreaHelper.h"
#include "framework/GameEvents.h"
#include "framework/MessageBusStatic.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

TEST(CameraThumbZoom, ZoomsJustEnoughForTheSpacingAndNoFurtherThanItsLimit) {
  struct Case {
    float spacing, expected;
  };
  for (const Case c : {Case{50.0f, 1.0f}, Case{44.0f, 1.0f}, Case{40.0f, 1.1f}, Case{22.0f, 1.25f}, Case{0.0f, 1.0f}})
    EXPECT_FLOAT_EQ(CameraThumbZoom::ZoomFor(c.spacing, 44.0f, 1.25f), c.expected) << c.spacing;
}

// The first level, started, headless, as a device shows it ("" is the desktop window): the
// distance between neighbouring stacks of the front row (where taps land), in
// points, and the camera's field of view.
struct ThumbZoomFraming {
  float spacingPoints;
  float fieldOfView;
};

ThumbZoomFraming ThumbZoomFramingOn(const char* device) {
  SafeAreaHelper::ResetSharedState();
  testing::ScratchDir save;
  ScopedLogCapture log;
  LaunchOptions options = testing::GameHarness::HeadlessOptions(save.Path());
  options.device = device;
  auto session = std::make_unique<GameSession>(options);
  DataErrors errors;
  EXPECT_TRUE(session->Boot(errors)) << errors.Joined();
  for (int i = 0; i < 3; ++i) session->Frame(1.0 / 60.0);
  MessageBusStatic::Bus().Send(GameEvents::Start{0});
  for (int i = 0; i < 60; ++i) session->Frame(1.0 / 60.0);
  BoardView board(session->engine());
  std::vector<glm::vec2> points;
  for (ItemContainer* stack : board.PickableStacks())
    if (auto point = board.ScreenPointOf(*stack)) points.push_back(*point);
  // The front row: lowest on the screen (y counts up from the bottom).
  float front = 1e9f;
  for (glm::vec2 p : points) front = std::min(front, p.y);
  std::vector<float> row;
  for (glm::vec2 p : points)
    if (std::abs(p.y - front) < 1.0f) row.push_back(p.x);
  std::sort(row.begin(), row.end());
  EXPECT_GE(row.size(), 2u) << device;
  float closest = 1e9f;
  for (std::size_t i = 1; i < row.size(); ++i) closest = std::min(closest, row[i] - row[i - 1]);
  const float pointsPerPixel = 160.0f / session->engine().screen().Dpi();
  const ThumbZoomFraming framing{closest * pointsPerPixel, Camera::Main(session->engine())->FieldOfView};
  session.reset();
  SafeAreaHelper::ResetSharedState();
  return framing;
}

TEST(CameraThumbZoom, ASmallPhoneZoomsInPlayUntilTheStacksAreAThumbApartAndTheDesktopWindowKeepsItsFraming) {
  const ThumbZoomFraming budget = ThumbZoomFramingOn("budget");  // 360 x 640 points
  EXPECT_GE(budget.spacingPoints, 44.0f);
  EXPECT_LT(budget.fieldOfView, 45.0f);
  const ThumbZoomFraming desktop = ThumbZoomFramingOn("");  // 540 x 960 pixels at 160 dpi
  EXPECT_FLOAT_EQ(desktop.fieldOfView, 45.0f);
  EXPECT_GE(desktop.spacingPoints, 44.0f);
  EXPECT_FLOAT_EQ(ThumbZoomFramingOn("phone").fieldOfView, 45.0f);  // 411 x 731 points: not a small phone
}

}  // namespace
}  // namespace curbside
