#pragma once
#include <cstdint>

namespace curbside::rules {

// The game's random generator as a value: xoshiro128** with its state filled from the seed by
// splitmix32, Lemire's multiply-shift for integer ranges. Draw for draw the same as the shared
// generator of platform/ (a test holds the two together), so a model seeded like the game draws
// what the game draws.
class RulesRandom {
 public:
  explicit RulesRandom(std::int32_t seed = 0) { InitState(seed); }

  void InitState(std::int32_t seed);
  // Integer in [min, max); min when max <= min.
  std::int32_t Range(std::int32_t min, std::int32_t max);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Float in [0, 1].
  float Value();
  std::uint32_t NextUInt();

  bool operator==(const RulesRandom&) const = default;

 private:
  std::uint32_t state_[4] = {};
};

}  // namespace curbside::rules
