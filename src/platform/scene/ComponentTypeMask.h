#pragma once
#include <array>
#include <cstdint>

namespace curbside {

// A set of component types by dense type index, folded onto 128 bits: types 128 apart share a
// bit, which only makes a cache that relies on the set forget more often than it must.
class ComponentTypeMask {
 public:
  static constexpr int kBits = 128;

  static ComponentTypeMask All() {
    ComponentTypeMask all;
    all.words_ = {~std::uint64_t{0}, ~std::uint64_t{0}};
    return all;
  }
  static ComponentTypeMask Of(int typeIndex) {
    ComponentTypeMask one;
    one.Add(typeIndex);
    return one;
  }

  void Add(int typeIndex) {
    const int bit = typeIndex % kBits;
    words_[static_cast<std::size_t>(bit / 64)] |= std::uint64_t{1} << (bit % 64);
  }
  void Add(const ComponentTypeMask& other) {
    words_[0] |= other.words_[0];
    words_[1] |= other.words_[1];
  }

  // fn(bit) for every bit in the set, lowest first.
  template <class Fn>
  void ForEachBit(Fn&& fn) const {
    for (std::size_t w = 0; w < words_.size(); ++w)
      for (std::uint64_t rest = words_[w]; rest != 0; rest &= rest - 1)
        fn(static_cast<int>(w * 64) + __builtin_ctzll(rest));
  }

 private:
  std::array<std::uint64_t, 2> words_{};
};

}  // namespace curbside
