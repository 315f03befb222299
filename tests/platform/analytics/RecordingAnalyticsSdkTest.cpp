/*
 * Checks that the in-memory analytics recorder keeps reports in call order, by comparing the whole
 * list with hand-built entries.
 */
#include "platform/analytics/RecordingAnalyticsSdk.h"

#include <gtest/gtest.h>

namespace curbside {
namespace {

TEST(RecordingAnalyticsSdkTest, KeepsBothReportKindsInOrderWithTheirValues) {
  RecordingAnalyticsSdk sdk;
  sdk.GameStarted("LEVEL_0042");
  sdk.GameFinished(true, 12.5f, "LEVEL_0042", {{"mode", "daily"}});
  sdk.GameFinished(false, 0.0f, "LEVEL_0043");

  using Kind = AnalyticsReport::Kind;
  // A start report carries no result, so its completed, score and properties must hold their
  // neutral values.
  const std::vector<AnalyticsReport> expected = {
      {Kind::GameStarted, "LEVEL_0042", false, 0.0f, {}},
      {Kind::GameFinished, "LEVEL_0042", true, 12.5f, {{"mode", "daily"}}},
      {Kind::GameFinished, "LEVEL_0043", false, 0.0f, {}},
  };
  EXPECT_EQ(sdk.Reports(), expected);
}

}  // namespace
}  // namespace curbside
