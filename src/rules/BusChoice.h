#pragma once
#include <array>

#include "rules/RulesTypes.h"

namespace curbside::rules {

// The colours of the last buses, oldest first: it grows to two and then keeps two.
struct BusMemory {
  std::array<Colour, 2> last{kNoColour, kNoColour};
  std::uint8_t count = 0;

  bool Holds(Colour c) const { return (count > 0 && last[0] == c) || (count > 1 && last[1] == c); }
  void Remember(Colour c) {
    if (count < 2) {
      last[count++] = c;
      return;
    }
    last[0] = last[1];
    last[1] = c;
  }
  bool operator==(const BusMemory&) const = default;
};

// What the choice of the next bus's colour looks at, as the bus stop sees it when a bus is made.
struct BusChoiceInput {
  int itemTypes = 0;
  std::array<Colour, kMaxColours> pool{};  // the colours of the level's first ItemTypes records
  int poolSize = 0;
  ColourCounts stacksOnBoard;   // non-empty stacks per colour
  ColourCounts passengers;      // active passengers per colour: board, walking, dock, the bus leaving
  ColourCounts waitingInDock;   // passengers in the dock per slot colour, slots in order
  bool hasDock = false;
  float firstSlotCapacity = 0;  // a colour with this many waiting is served at once
  Colour imposed = kNoColour;   // the front of the level's BusList, or none
};

// The choice of the next bus's colour, shared by the bus stop and the model: the first two buses
// follow what is most present in play; later ones are drawn from the pool, avoiding the two last
// colours (and, with four colours or more, the colour with the fewest stacks), except that a
// slot's worth of waiting passengers is served at once; an imposed colour overrides the choice,
// which is remembered before it.
struct BusChoice {
  static constexpr int kLeastUsedRuleFrom = 4;

  // The colour; `memory` remembers it (and the choice it overrode). `drawIndex(n)` gives an
  // integer in [0, n) from the game's generator.
  template <class DrawIndex>
  static Colour Choose(const BusChoiceInput& in, BusMemory& memory, DrawIndex&& drawIndex) {
    Colour colour = memory.count < 2 ? MostPresent(in, memory) : LaterBus(in, memory, drawIndex);
    memory.Remember(colour);
    if (in.imposed != kNoColour) {
      colour = in.imposed;
      memory.Remember(colour);
    }
    return colour;
  }

  static Colour MostPresent(const BusChoiceInput& in, const BusMemory& memory);
  // The pool less the colour with the fewest stacks (four colours or more).
  static int Pool(const BusChoiceInput& in, std::array<Colour, kMaxColours>& pool);

  template <class DrawIndex>
  static Colour LaterBus(const BusChoiceInput& in, const BusMemory& memory, DrawIndex& drawIndex) {
    std::array<Colour, kMaxColours> pool{};
    const int size = Pool(in, pool);
    auto draw = [&] { return size == 0 ? Colour{0} : pool[static_cast<std::size_t>(drawIndex(size))]; };
    Colour colour = draw();
    // A dock slot's worth of waiting passengers is served at once, even in a colour just used.
    if (in.hasDock)
      for (int i = 0; i < in.waitingInDock.size; ++i)
        if (in.waitingInDock.value[static_cast<std::size_t>(i)] >= in.firstSlotCapacity)
          return in.waitingInDock.colour[static_cast<std::size_t>(i)];
    // With every pool colour remembered the first draw stands.
    bool canAvoid = false;
    for (int i = 0; i < size; ++i) canAvoid = canAvoid || !memory.Holds(pool[static_cast<std::size_t>(i)]);
    while (canAvoid && memory.Holds(colour)) colour = draw();
    return colour;
  }
};

}  // namespace curbside::rules
