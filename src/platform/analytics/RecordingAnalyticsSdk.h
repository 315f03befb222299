#pragma once
#include <vector>

#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/AnalyticsSdk.h"

namespace curbside {

// Keeps every report in memory, in order; headless runs and tests read them.
class RecordingAnalyticsSdk final : public AnalyticsSdk {
 public:
  void GameStarted(std::string_view levelName, const Properties& properties = {}) override;
  void GameFinished(bool levelCompleted, float score, std::string_view levelName,
                    const Properties& properties = {}) override;

  const std::vector<AnalyticsReport>& Reports() const { return reports_; }
  void Clear() { reports_.clear(); }

 private:
  std::vector<AnalyticsReport> reports_;
};

}  // namespace curbside
