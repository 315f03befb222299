#pragma once
#include <memory>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace curbside {

class GameObject;
class Component;

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
  std::string context;  // name of the context object, empty when none

  // "[info] TEXT" or "[info] TEXT @ OBJECTNAME": the headless console form.
  std::string Formatted() const;
};

// Where a scene object is named in a log line.
class LogContext {
 public:
  LogContext() = default;
  LogContext(const GameObject* object);  // NOLINT: implicit on purpose
  LogContext(const Component* component);  // NOLINT
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// The game's debug log. Every line goes to every installed sink, in installation order.
class Debug {
 public:
  static void Log(std::string_view text, LogContext context = {});
  static void LogWarning(std::string_view text, LogContext context = {});
  static void LogError(std::string_view text, LogContext context = {});
  static void Write(LogLevel level, std::string_view text, LogContext context = {});

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void ClearSinks();
};

// Prints "[level] text" lines to stdout. A run of lines that differ only in their context object
// prints once, then "[level] N more like it" when the run ends: at the next other line, at Flush,
// or when the sink goes. The file and capture sinks keep every line.
class ConsoleLogSink final : public LogSink {
 public:
  ConsoleLogSink() = default;
  ~ConsoleLogSink() override { Flush(); }
  ConsoleLogSink(const ConsoleLogSink&) = delete;
  ConsoleLogSink& operator=(const ConsoleLogSink&) = delete;
  void Write(const LogEntry& entry) override;
  // Prints the count of a run still open.
  void Flush();

 private:
  void Print(const std::string& line) const;

  LogLevel lastLevel_ = LogLevel::Info;
  std::string lastText_;
  bool anyLine_ = false;
  int repeats_ = 0;  // lines like the last one printed, not printed
};

// Appends formatted lines to a file, flushed after each line so a crash keeps the log.
class FileLogSink final : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const LogEntry& entry) override;

 private:
  std::FILE* file_ = nullptr;
};

// Keeps every line in memory; tests read it.
class CaptureLogSink final : public LogSink {
 public:
  void Write(const LogEntry& entry) override { entries_.push_back(entry); }
  const std::vector<LogEntry>& Entries() const { return entries_; }
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(std::string_view text) const;
  std::vector<std::string> Texts() const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
};

// Installs a capture sink for its lifetime (tests).
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CaptureLogSink& operator*() { return *sink_; }
  CaptureLogSink* operator->() { return sink_.get(); }

 private:
  std::shared_ptr<CaptureLogSink> sink_;
};

}  // namespace curbside
