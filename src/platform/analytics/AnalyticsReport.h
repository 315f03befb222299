#pragma once
#include <string>

#include "platform/analytics/AnalyticsSdk.h"

namespace curbside {

// One report as an analytics back end received it.
struct AnalyticsReport {
  enum class Kind { GameStarted, GameFinished };

  Kind kind = Kind::GameStarted;
  std::string levelName;
  bool levelCompleted = false;  // game finished only
  float score = 0.0f;           // game finished only
  AnalyticsSdk::Properties properties;

  bool operator==(const AnalyticsReport&) const = default;
};

}  // namespace curbside
