#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/AnalyticsSdk.h"

namespace curbside {

// Appends one JSON object per report, one line each, to a file (analytics.ndjson in the save
// folder), so a later run or an offline uploader picks up where this one stopped:
//   {"event":"game_started","level":"LEVEL_0001","time":1734960000.5}
//   {"event":"game_finished","level":"LEVEL_0001","completed":true,"score":0,"time":1734960042.25}
// "properties" follows as an object when a report has any. Each line is written and flushed at
// once. A write that fails is reported through LastError and one warning in the log, never thrown.
class FileAnalyticsSdk final : public AnalyticsSdk {
 public:
  static constexpr std::string_view DefaultFileName = "analytics.ndjson";
  using Clock = std::function<double()>;  // seconds
  using AfterWrite = std::function<void()>;

  // path: the file, created with its folders at the first report. clock: the "time" of each
  // line; empty means Unix time in seconds.
  explicit FileAnalyticsSdk(std::filesystem::path path, Clock clock = {});

  void GameStarted(std::string_view levelName, const Properties& properties = {}) override;
  void GameFinished(bool levelCompleted, float score, std::string_view levelName,
                    const Properties& properties = {}) override;

  // Empty when the last report was written; otherwise why it was not, naming the file.
  const std::string& LastError() const { return lastError_; }
  const std::filesystem::path& Path() const { return path_; }
  // Called after each line is written: the web build copies the save folder on to IndexedDB
  // there, so a tab closed in mid-level keeps the line of its start.
  void SetAfterWrite(AfterWrite afterWrite) { afterWrite_ = std::move(afterWrite); }

  // The line for one report, without the newline.
  static std::string ToJsonLine(const AnalyticsReport& report, double time);

 private:
  void Append(const AnalyticsReport& report);
  std::string Write(const std::string& line) const;  // "" on success, else the reason
  void Fail(std::string reason);

  std::filesystem::path path_;
  Clock clock_;
  std::string lastError_;
  AfterWrite afterWrite_;
};

}  // namespace curbside
