#pragma once
#include <map>
#include <string>
#include <string_view>

namespace curbside {

// The publisher's analytics service, as the game reports to it. Reports are fire-and-forget:
// a back end that cannot deliver one says so through its own channel, never to the caller.
class AnalyticsSdk {
 public:
  using Properties = std::map<std::string, std::string>;

  virtual ~AnalyticsSdk() = default;

  // A level attempt began. levelName: the level's label ("LEVEL_0001").
  virtual void GameStarted(std::string_view levelName, const Properties& properties = {}) = 0;
  // A level attempt ended, won or lost, with its score.
  virtual void GameFinished(bool levelCompleted, float score, std::string_view levelName,
                            const Properties& properties = {}) = 0;
};

}  // namespace curbside
