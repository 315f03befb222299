/*
 * Supplies the build's identifier, fixed at compile time, and the current UTC time to the minute
 * for stamping output.
 */
#include "designer/BuildInfo.h"

#include <ctime>

#include "BuildId.h"

namespace curbside {

std::string BuildInfo::Id() { return CURBSIDE_BUILD_ID; }

std::string BuildInfo::NowUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
  return text;
}

}  // namespace curbside
