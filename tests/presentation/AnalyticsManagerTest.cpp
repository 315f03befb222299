/*
 * Checks which reports the analytics manager hands to its SDK as games start, are completed, fail
 * and restart. The tests press buttons on the real screens or send game events on the shared bus,
 * then read what the recording SDK has collected. Levels are zero-based in events and saved
 * progress, but one-based in the labels.
 */
#include "presentation/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "ScreensSceneFixture.h"

namespace curbside {
namespace {

using testing::SaveProgress;
using Kind = AnalyticsReport::Kind;

// A start has no result yet, so won and score stay at false and 0.
AnalyticsReport Started(const char* label) { return {Kind::GameStarted, label, false, 0.0f, {}}; }
AnalyticsReport Finished(const char* label, bool won) { return {Kind::GameFinished, label, won, 0.0f, {}}; }

// The padding counts digits without the sign: -5 + 1 = -4 gives "-0004". The largest level plus
// one no longer fits 32 bits, so the sum needs a wider type. The smallest is written as
// -2147483647 - 1 because 2147483648 is not an int literal.
TEST(AnalyticsLevelLabel, IsTheOneBasedLevelWithAtLeastFourDigits) {
  const struct {
    std::int32_t level;
    const char* label;
  } cases[] = {{0, "LEVEL_0001"},  {41, "LEVEL_0042"},          {9998, "LEVEL_9999"},
               {9999, "LEVEL_10000"}, {12344, "LEVEL_12345"},       {2147483647, "LEVEL_2147483648"},
               {-5, "LEVEL_-0004"},   {-2147483647 - 1, "LEVEL_-2147483647"}};
  for (const auto& c : cases) EXPECT_EQ(AnalyticsManager::LevelLabel(c.level), c.label);
}

// The game's screens with the analytics hook beside them, as the main scene holds them.
class AnalyticsManagerTest : public testing::ScreensScene {
 protected:
  // Defined before Start, which would otherwise register the scene without the analytics object.
  void SetUp() override { DefineScene(nlohmann::json::object(), true); }
  const std::vector<AnalyticsReport>& Reports() const { return analytics_->Reports(); }
};

TEST_F(AnalyticsManagerTest, FirstLevelIsReportedAsLevelOneAtStartAndEnd) {
  Start();
  ASSERT_TRUE(Press("start"));
  MessageBusStatic::Bus().Send(GameEvents::Completed{0, 0});
  EXPECT_EQ(Reports(), (std::vector<AnalyticsReport>{Started("LEVEL_0001"), Finished("LEVEL_0001", true)}));
}

TEST_F(AnalyticsManagerTest, CompletionIsReportedWithTheLevelThatWasPlayed) {
  SaveProgress(4);
  Start();
  ASSERT_TRUE(Press("start"));
  // The level is read before the event goes out. The screens then advance the save from 4 to 5, so
  // a label taken from the save at that point would be LEVEL_0006 instead of LEVEL_0005.
  MessageBusStatic::Bus().Send(GameEvents::Completed{Progression::Load().CurrentLevel, 0});
  EXPECT_EQ(Progression::Load().CurrentLevel, 5) << "the screens have moved on";
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[1], Finished("LEVEL_0005", true));
}

TEST_F(AnalyticsManagerTest, RestartAfterAFailureAddsNoReportOfItsOwnAndOneManagerStays) {
  SaveProgress(2);
  Start();
  const Ref<AnalyticsManager> kept = AnalyticsManager::Instance();
  ASSERT_TRUE(kept);
  ASSERT_TRUE(Press("start"));
  MessageBusStatic::Bus().Send(GameEvents::Failed{Progression::Load().CurrentLevel});
  h_.Seconds(1.5);
  ASSERT_TRUE(Press("restart"));
  EXPECT_EQ(Reports().size(), 2u) << "the restart itself reports nothing";

  h_.Frames(2);  // the reload, then the end of the frame in which the newcomer removes itself
  EXPECT_EQ(h_.E().scenes().FindObjectsOfType<AnalyticsManager>().size(), 1u);
  // The reload brings a second manager from the scene data; the one from before the reload must be
  // the survivor.
  EXPECT_EQ(AnalyticsManager::Instance(), kept.Get());
  ASSERT_TRUE(Press("start"));
  EXPECT_EQ(Reports(), (std::vector<AnalyticsReport>{Started("LEVEL_0003"), Finished("LEVEL_0003", false),
                                                      Started("LEVEL_0003")}));
}

TEST_F(AnalyticsManagerTest, CompletedScoreIsReportedAsSent) {
  Start();
  // No game was started here, so the level and score can come only from the event: 6 gives
  // LEVEL_0007.
  MessageBusStatic::Bus().Send(GameEvents::Completed{6, 250});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].score, 250.0f);
  EXPECT_EQ(Reports()[0].levelName, "LEVEL_0007");
}

}  // namespace
}  // namespace curbside
