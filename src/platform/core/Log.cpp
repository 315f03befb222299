/*
 * Builds one LogEntry per line and hands it to the installed sinks, which print it, append it to a
 * file or keep it in memory. The sink list is one process-wide static, so a sink stays until
 * RemoveSink or ClearSinks takes it out; ScopedLogCapture ties both steps to its lifetime. A scene
 * object is reduced to its name when the context is built, so an entry never points back to it.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace curbside {

namespace {

// A function-local static is built on first use, so logging works even while other statics are
// still being initialised.
std::vector<std::shared_ptr<LogSink>>& Sinks() {
  static std::vector<std::shared_ptr<LogSink>> sinks;
  return sinks;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

std::string LogEntry::Formatted() const {
  std::string line = "[";
  line += LogLevelName(level);
  line += "] ";
  line += text;
  if (!context.empty()) {
    line += " @ ";
    line += context;
  }
  return line;
}

LogContext::LogContext(const GameObject* object) {
  if (object) name_ = object->Name();
}

LogContext::LogContext(const Component* component) {
  if (component) name_ = component->gameObject().Name();
}

void Debug::Log(std::string_view text, LogContext context) { Write(LogLevel::Info, text, std::move(context)); }

void Debug::LogWarning(std::string_view text, LogContext context) {
  Write(LogLevel::Warning, text, std::move(context));
}

void Debug::LogError(std::string_view text, LogContext context) {
  Write(LogLevel::Error, text, std::move(context));
}

void Debug::Write(LogLevel level, std::string_view text, LogContext context) {
  LogEntry entry{level, std::string(text), context.Name()};
  // A sink may remove itself while writing; walk a snapshot.
  auto sinks = Sinks();
  // The snapshot holds its own shared pointers: a sink removed during the loop stays alive and
  // still gets this entry, and one added waits for the next.
  for (auto& sink : sinks) sink->Write(entry);
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) { Sinks().push_back(std::move(sink)); }

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& sinks = Sinks();
  // Takes out each occurrence, so one call fully removes a sink that was added twice.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Debug::ClearSinks() { Sinks().clear(); }

void ConsoleLogSink::Write(const LogEntry& entry) {
  // For three equal lines, the first is printed and the other two raise repeats_ to 2, which Flush
  // reports before the next different line. Without anyLine_, a first Info line with empty text
  // would match the initial fields and be counted instead of printed.
  if (anyLine_ && entry.level == lastLevel_ && entry.text == lastText_) {
    ++repeats_;
    return;
  }
  Flush();
  Print(entry.Formatted());
  anyLine_ = true;
  lastLevel_ = entry.level;
  lastText_ = entry.text;
}

void ConsoleLogSink::Flush() {
  if (repeats_ == 0) return;
  Print("[" + std::string(LogLevelName(lastLevel_)) + "] " + std::to_string(repeats_) + " more like it");
  // The last level and text stay, so the same line after a Flush starts a new count and is not
  // printed again.
  repeats_ = 0;
}

void ConsoleLogSink::Print(const std::string& text) const {
  std::string line = text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// Append mode keeps earlier content. If the open fails, file_ is null and Write drops its lines.
FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::Write(const LogEntry& entry) {
  if (!file_) return;
  std::string line = entry.Formatted();
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

// Matches the whole text of an entry, not a part of it, because Count compares with ==.
bool CaptureLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

bool CaptureLogSink::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

int CaptureLogSink::Count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; }));
}

std::vector<std::string> CaptureLogSink::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(entries_.size());
  for (const auto& e : entries_) texts.push_back(e.text);
  return texts;
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureLogSink>()) { Debug::AddSink(sink_); }

ScopedLogCapture::~ScopedLogCapture() { Debug::RemoveSink(sink_); }

}  // namespace curbside
