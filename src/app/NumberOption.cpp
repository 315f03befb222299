#include "app/NumberOption.h"

#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace curbside {

NumberOption::NumberOption(double low, double high, bool whole)
    : CLI::Validator(
          [low, high, whole](std::string& text) { return Check(text, low, high, whole); },
          high == kNoLimit ? ">= " + Plain(low) : Plain(low) + " to " + Plain(high)) {}

std::string NumberOption::Check(const std::string& text, double low, double high, bool whole) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  // strtod also reads "nan" and "inf": neither is a number a frame step or a run time can be.
  // A number too large for a double reads as inf; one too small (1e-400) reads as about 0 and
  // is checked against the range like any other.
  if (text.empty() || end == begin || *end != '\0' || std::isnan(value)) return "not a number: '" + text + "'";
  if (std::isinf(value)) return "not a finite number: '" + text + "'";
  if (whole && value != std::floor(value)) return "not a whole number: '" + text + "'";
  if (value < low || value > high) {
    if (high == kNoLimit) return text + " is below " + Plain(low);
    return text + " is outside " + Plain(low) + " to " + Plain(high);
  }
  return {};
}

std::string NumberOption::Plain(double value) { return fmt::format("{}", value); }

}  // namespace curbside
