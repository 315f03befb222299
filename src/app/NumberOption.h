#pragma once
#include <CLI/CLI.hpp>
#include <limits>
#include <string>

namespace curbside {

// Checks an option's text before CLI11 converts it: a finite number (a whole one when asked)
// between two bounds, both included. Its messages say what is wrong in a person's terms:
// "not a number: 'abc'", "2 is outside 0.0001 to 1", "-1 is below 0".
class NumberOption : public CLI::Validator {
 public:
  static constexpr double kNoLimit = std::numeric_limits<double>::infinity();

  NumberOption(double low, double high, bool whole = false);

  // The problem with `text`, empty when it is a number in range.
  static std::string Check(const std::string& text, double low, double high, bool whole);
  // 0.0001 as 0.0001, 1.0 as 1.
  static std::string Plain(double value);
};

}  // namespace curbside
