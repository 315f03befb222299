#pragma once
#include <string>

namespace curbside {

// What a report says of where it came from.
class BuildInfo {
 public:
  // The checkout's `git describe` when the program was built ("unknown" outside a checkout).
  static std::string Id();
  // Now, as "2027-01-03 23:59 UTC".
  static std::string NowUtc();
};

}  // namespace curbside
