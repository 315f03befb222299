#pragma once
#include <array>
#include <cstdint>

namespace curbside::rules {

// A colour as the game numbers it (ItemTypesEnum): 0 .. 5 are colours, 6 is none.
using Colour = std::uint8_t;
inline constexpr Colour kNoColour = 6;
inline constexpr int kMaxColours = 6;

// [Units: grid cells] the largest board a level file may describe, supply rows included.
inline constexpr int kMaxColumns = 12;
inline constexpr int kMaxRows = 20;
inline constexpr int kMaxCells = kMaxColumns * kMaxRows;

// A cell of the board by index: y * width + x (y = 0 is the front row). Fits a byte.
using CellIndex = std::uint8_t;
inline constexpr int kNoCell = -1;

inline constexpr std::int32_t kPassengersPerStack = 4;
inline constexpr int kMaxDockSlots = 8;

// A colour count in the game's map order: the colours 0 .. ItemTypes - 1 ascending, each with
// its value. A fixed array, so counting allocates nothing.
struct ColourCounts {
  std::array<Colour, kMaxColours> colour{};
  std::array<float, kMaxColours> value{};
  int size = 0;

  // The colours 0 .. itemTypes - 1, each at 0. [Limit: itemTypes clamped to 0 .. 6]
  static ColourCounts ForColours(int itemTypes) {
    ColourCounts counts;
    counts.size = itemTypes < 0 ? 0 : (itemTypes > kMaxColours ? kMaxColours : itemTypes);
    for (int i = 0; i < counts.size; ++i) counts.colour[static_cast<std::size_t>(i)] = static_cast<Colour>(i);
    return counts;
  }
  // Adds to a colour's value; a colour not yet listed goes to the end (none is never counted).
  void Add(Colour c, float amount) {
    if (c >= kMaxColours) return;
    for (int i = 0; i < size; ++i)
      if (colour[static_cast<std::size_t>(i)] == c) {
        value[static_cast<std::size_t>(i)] += amount;
        return;
      }
    if (size == kMaxColours) return;
    colour[static_cast<std::size_t>(size)] = c;
    value[static_cast<std::size_t>(size)] = amount;
    ++size;
  }
  float Get(Colour c) const {
    for (int i = 0; i < size; ++i)
      if (colour[static_cast<std::size_t>(i)] == c) return value[static_cast<std::size_t>(i)];
    return 0.0f;
  }
};

}  // namespace curbside::rules
