/*
 * Checks the two counters of UIObjectiveHandler: moves left, written at once, and the objective
 * still needed, which counts down over 0.3 s. The tests put numbers on a LevelHandler and then
 * send a bus message that carries none of them, so the display has to read them from the level.
 * The numbers must therefore be set before the message goes out. The count-down is followed by
 * reading the label after each frame.
 */
#include "presentation/UIObjectiveHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LevelHandler.h"
#include "framework/MessageBusStatic.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

// Two labels, the objective display and a level handler whose counters the test sets directly.
class UIObjectiveHandlerTest : public ::testing::Test {
 protected:
  UIObjectiveHandlerTest() : scene_(h_.NewScene()) {
    GameObject* ui = scene_.CreateGameObject("Counters");
    moves_ = scene_.CreateGameObject("Moves", ui)->AddComponent<Text>();
    objective_ = scene_.CreateGameObject("Objective", ui)->AddComponent<Text>();
    display_ = ui->AddComponent<UIObjectiveHandler>();
    // The labels are assigned by hand, before any frame has run, in place of references from scene
    // data.
    display_->MoveCounterTxt = moves_;
    display_->ObjectiveCounterTxt = objective_;
    level_ = scene_.CreateGameObject("Level")->AddComponent<LevelHandler>();
  }

  void LevelLoaded(std::int32_t moves, std::int32_t amount) {
    level_->Moves = moves;
    level_->ObjectiveAmount = amount;
    MessageBusStatic::Bus().Send(GameEvents::LevelLoaded{});
  }
  // The counter is the amount already collected, so the label ends at ObjectiveAmount minus this
  // value.
  void Progress(std::int32_t counter) {
    level_->ObjectiveCounter = counter;
    MessageBusStatic::Bus().Send(GameEvents::ObjectiveProgress{});
  }
  // The objective label after each of `frames` frames.
  std::vector<int> ObjectiveFrames(int frames) {
    std::vector<int> shown;
    for (int i = 0; i < frames; ++i) {
      h_.Frames(1);
      shown.push_back(std::stoi(objective_->Content));
    }
    return shown;
  }

  testing::GameHarness h_;
  Scene& scene_;
  Text* moves_ = nullptr;
  Text* objective_ = nullptr;
  UIObjectiveHandler* display_ = nullptr;
  LevelHandler* level_ = nullptr;
};

TEST_F(UIObjectiveHandlerTest, LevelLoadShowsTheMovesUnclampedAndTheWholeObjective) {
  h_.Frames(1);
  // A negative count is shown as it is on loading, unlike at the end of a round, where it is held
  // at 0.
  LevelLoaded(-3, 40);
  EXPECT_EQ(moves_->Content, "-3");
  EXPECT_EQ(objective_->Content, "40");
}

TEST_F(UIObjectiveHandlerTest, RoundEndShowsTheMovesLeftNeverBelowZero) {
  h_.Frames(1);
  LevelLoaded(12, 40);
  level_->Moves = 11;
  MessageBusStatic::Bus().Send(GameEvents::RoundEnded{});
  EXPECT_EQ(moves_->Content, "11");
  level_->Moves = -2;
  MessageBusStatic::Bus().Send(GameEvents::RoundEnded{});
  EXPECT_EQ(moves_->Content, "0");
}

TEST_F(UIObjectiveHandlerTest, ObjectiveCountsDownToWhatIsStillNeededWithinThreeTenths) {
  h_.Frames(1);
  LevelLoaded(50, 20);
  Progress(8);
  EXPECT_EQ(objective_->Content, "20") << "the tween moves from the next frame on";

  const std::vector<int> shown = ObjectiveFrames(19);  // 0.317 s
  EXPECT_EQ(shown.back(), 12);
  // Index 17 is the 18th frame, at 18 / 60 = 0.3 s, and 20 - 8 = 12 remain. Index 3, at 0.067 s,
  // has to lie strictly between both ends.
  EXPECT_EQ(shown[17], 12) << "done by 0.3 s";
  EXPECT_GT(shown[3], 12) << "a count-down, not a jump";
  EXPECT_LT(shown[3], 20);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i], shown[i - 1]);
}

TEST_F(UIObjectiveHandlerTest, MoreCarriedThanNeededEndsAtZero) {
  h_.Frames(1);
  LevelLoaded(50, 20);
  // 20 - 26 would be -6; the label has to stop at 0.
  Progress(26);
  EXPECT_EQ(ObjectiveFrames(20).back(), 0);
}

TEST_F(UIObjectiveHandlerTest, SecondProgressStartsFromTheShownNumberAndEndsOnTheLatestValue) {
  h_.Frames(1);
  LevelLoaded(50, 100);
  Progress(40);
  // Six frames are 0.1 s, so the count from 100 to 60 is caught on its way. The second progress
  // then has to start from this number.
  const int midway = ObjectiveFrames(6).back();
  ASSERT_GT(midway, 60);
  ASSERT_LT(midway, 100);

  Progress(50);
  const std::vector<int> shown = ObjectiveFrames(20);
  EXPECT_LE(shown.front(), midway) << "no jump back to the objective";
  EXPECT_EQ(shown.back(), 50);
}

TEST_F(UIObjectiveHandlerTest, DestroyedDisplayStopsItsCountDown) {
  h_.Frames(1);
  LevelLoaded(50, 20);
  Progress(8);
  scene_.Destroy(display_);  // at the end of the next frame, after one tween step
  h_.Frames(1);
  const std::string left = objective_->Content;
  h_.Frames(20);
  // The label stands still and is not at 12, so the tween was stopped part way and not finished.
  EXPECT_EQ(objective_->Content, left);
  EXPECT_NE(left, "12");
  EXPECT_EQ(MessageBusStatic::Bus().HandlerCount<GameEvents::ObjectiveProgress>(), 0)
      << "destroyed display unbinds";
}

// Halves go to the even neighbour: 12.5 gives 12 but 13.5 gives 14. Adding 0.5 and cutting off
// would turn 12.5 into 13.
TEST(UIObjectiveDisplayedCount, TweenValuesRoundToTheNearestIntegerHalvesToEven) {
  const struct {
    float value;
    std::int32_t shown;
  } cases[] = {{12.5f, 12}, {13.5f, 14}, {12.49f, 12}, {12.51f, 13}, {0.5f, 0},
               {1.5f, 2},   {-0.5f, 0},  {-1.5f, -2},  {20.0f, 20}};
  for (const auto& c : cases) EXPECT_EQ(UIObjectiveHandler::DisplayedCount(c.value), c.shown) << c.value;
}

}  // namespace
}  // namespace curbside
