#pragma once
#include <cstdint>

namespace curbside {

// The game's shared random generator: xoshiro128** (Blackman and Vigna), its 128-bit state filled
// from the seed by splitmix32. Integer ranges use Lemire's multiply-shift with rejection, so the
// same seed gives the same draws on every platform and standard library.
class Random {
 public:
  explicit Random(std::int32_t seed = 0) { InitState(seed); }

  void InitState(std::int32_t seed);

  // Integer in [min, max); returns min when max <= min.
  std::int32_t Range(std::int32_t min, std::int32_t max);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Float in [0, 1].
  float Value();

  std::uint32_t NextUInt();

  // The generator of everything that decides the game (board colours, refills, bus colours).
  static Random& Shared();
  // The generator of what only decorates (a standing passenger's spot on a bus): its draws never
  // move Shared(), so the rules' draws do not depend on what is shown.
  static Random& Decoration();

 private:
  std::uint32_t state_[4] = {};
};

}  // namespace curbside
