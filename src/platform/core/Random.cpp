/*
 * Turns a 32-bit seed into a repeatable stream of numbers: InitState fills the four state words,
 * NextUInt steps them, and both Range overloads and Value draw through it. Every draw moves the
 * state, so adding or reordering calls changes all later results.
 */
#include "platform/core/Random.h"

#include <algorithm>

namespace curbside {

namespace {

// k must stay within 1 to 31, since a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t SplitMix32(std::uint32_t& s) {
  std::uint32_t z = (s += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

}  // namespace

void Random::InitState(std::int32_t seed) {
  std::uint32_t s = static_cast<std::uint32_t>(seed);
  // s advances on each call, so the four words differ and the state is never all zero, which would
  // yield only zeros.
  for (auto& word : state_) word = SplitMix32(s);
}

std::uint32_t Random::NextUInt() {
  const std::uint32_t result = Rotl(state_[1] * 5u, 7) * 9u;
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 11);
  return result;
}

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
  if (max <= min) return min;
  const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
  std::uint32_t low = static_cast<std::uint32_t>(product);
  if (low < span) {
    // This is 2^32 mod span: for span 6 it is 4, so lows 0 to 3 are redrawn and each result stays
    // equally likely.
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextUInt()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::int32_t>(min + static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
  // 24 bits map exactly onto a float in [0, 1], both ends reachable.
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
  // min + (max - min) * 1 can round past max; clamp so both ends stay the limits.
  const float value = min + (max - min) * Value();
  // std::clamp needs ordered limits, so a reversed range skips it.
  return min < max ? std::clamp(value, min, max) : value;
}

Random& Random::Shared() {
  // Starts from seed 0 until InitState is called.
  static Random shared;
  return shared;
}

Random& Random::Decoration() {
  static Random decoration;
  return decoration;
}

}  // namespace curbside
