#include "designer/FailureWatch.h"

#include <utility>

namespace curbside {

namespace {

constexpr std::pair<const char*, const char*> kCauses[] = {
    {"Fail, because guys are not even going to bus", "not_to_bus"},
    {"Fail, because bus not full", "bus_not_full"},
    {"Fail, because no bus", "no_bus"},
};

}  // namespace

void FailureWatch::Write(const LogEntry& entry) {
  if (entry.text == "Fail safe") {
    ++failSafes_;
    return;
  }
  // The first check that fails the level is the one that counts; later ones find it failed.
  if (!cause_.empty()) return;
  for (const auto& [line, cause] : kCauses)
    if (entry.text == line) cause_ = cause;
}

void FailureWatch::Reset() {
  cause_.clear();
  failSafes_ = 0;
}

}  // namespace curbside
