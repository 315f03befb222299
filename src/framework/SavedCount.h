#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace curbside {

// Arithmetic on saved counts is done in 64 bits and brought back into the 32 bits they are
// stored in, so a hand-edited save at the edge of the range stops there instead of wrapping.
inline std::int32_t ClampToSaved(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

// One more, or the largest value when there is no more.
inline std::int32_t SavedPlusOne(std::int32_t value) { return ClampToSaved(std::int64_t{value} + 1); }

}  // namespace curbside
