#include "platform/analytics/FileAnalyticsSdk.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace curbside {

namespace {

double UnixSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A float as the double with the same shortest decimal form, so 0.1f is written "0.1", not
// "0.10000000149011612".
double ShortestDouble(float value) { return std::strtod(fmt::format("{}", value).c_str(), nullptr); }

}  // namespace

FileAnalyticsSdk::FileAnalyticsSdk(std::filesystem::path path, Clock clock)
    : path_(std::move(path)), clock_(clock ? std::move(clock) : Clock(UnixSeconds)) {}

void FileAnalyticsSdk::GameStarted(std::string_view levelName, const Properties& properties) {
  Append({AnalyticsReport::Kind::GameStarted, std::string(levelName), false, 0.0f, properties});
}

void FileAnalyticsSdk::GameFinished(bool levelCompleted, float score, std::string_view levelName,
                                    const Properties& properties) {
  Append({AnalyticsReport::Kind::GameFinished, std::string(levelName), levelCompleted, score, properties});
}

std::string FileAnalyticsSdk::ToJsonLine(const AnalyticsReport& report, double time) {
  nlohmann::ordered_json line;
  bool finished = report.kind == AnalyticsReport::Kind::GameFinished;
  line["event"] = finished ? "game_finished" : "game_started";
  line["level"] = report.levelName;
  if (finished) {
    line["completed"] = report.levelCompleted;
    line["score"] = ShortestDouble(report.score);  // NaN and infinities are written as null
  }
  line["time"] = time;
  if (!report.properties.empty()) line["properties"] = report.properties;
  // Level names come from game data; replace bad UTF-8 rather than lose the report.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FileAnalyticsSdk::Append(const AnalyticsReport& report) {
  std::string reason = Write(ToJsonLine(report, clock_()));
  if (reason.empty()) {
    lastError_.clear();
    if (afterWrite_) afterWrite_();
    return;
  }
  Fail(std::move(reason));
}

std::string FileAnalyticsSdk::Write(const std::string& line) const {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) return "cannot create its folder: " + ec.message();

  std::FILE* file = std::fopen(path_.c_str(), "a+b");
  if (!file) return std::strerror(errno);
  // A crash may have left half a line; start on a fresh one so only the torn line is lost.
  std::string text;
  if (std::fseek(file, -1, SEEK_END) == 0 && std::fgetc(file) != '\n') text = "\n";
  std::fseek(file, 0, SEEK_END);  // a read must not be followed by a write without a seek
  text += line;
  text += '\n';
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  std::string reason = written ? "" : std::strerror(errno);
  if (std::fclose(file) != 0 && written) reason = std::strerror(errno);
  return reason;
}

void FileAnalyticsSdk::Fail(std::string reason) {
  std::string message = "Analytics: cannot write '" + path_.string() + "': " + reason;
  // A lasting failure (read-only folder, full disk) is logged once, not at every report.
  if (message != lastError_) Debug::LogWarning(message);
  lastError_ = std::move(message);
}

}  // namespace curbside
