/*
 * Turns each analytics call into a report appended to one in-memory list, so starts and finishes
 * stay interleaved in call order.
 */
#include "platform/analytics/RecordingAnalyticsSdk.h"

namespace curbside {

void RecordingAnalyticsSdk::GameStarted(std::string_view levelName, const Properties& properties) {
  // The finish-only fields get their defaults, so equality between start reports depends on level
  // name and properties.
  reports_.push_back({AnalyticsReport::Kind::GameStarted, std::string(levelName), false, 0.0f, properties});
}

void RecordingAnalyticsSdk::GameFinished(bool levelCompleted, float score, std::string_view levelName,
                                         const Properties& properties) {
  reports_.push_back(
      {AnalyticsReport::Kind::GameFinished, std::string(levelName), levelCompleted, score, properties});
}

}  // namespace curbside
