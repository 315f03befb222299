#pragma once
#include <string>

namespace curbside {

// Outcome of a navigation call that can fail on its input: ok, or an error message for the log.
class NavStatus {
 public:
  static NavStatus Ok() { return NavStatus{}; }
  static NavStatus Error(std::string message);

  bool IsOk() const { return message_.empty(); }
  explicit operator bool() const { return IsOk(); }
  // Empty when ok.
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

}  // namespace curbside
