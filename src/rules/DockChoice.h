#pragma once
#include <cstdint>

#include "rules/RulesTypes.h"

namespace curbside::rules {

// One dock slot as the choice of a slot sees it.
struct DockSlotView {
  Colour preset = kNoColour;  // the slot's layout colour: this slot first for that colour
  Colour held = kNoColour;    // the colour it holds now
  std::int32_t count = 0;     // passengers assigned to it
  std::int32_t capacity = 0;
  bool free = true;
};

// The slot a group of one colour goes to, shared by the dock and the model: a slot preset to
// the colour; else a slot holding it, even full (the move into the slot turns the surplus
// away); else, filling fully, the least-filled slot of the colour with room; else the first free
// slot. -1 when none can take it.
struct DockChoice {
  template <class Slots>  // Slots: indexable by int, size() -> int-convertible, of DockSlotView
  static int SlotFor(const Slots& slots, int size, Colour colour, bool fillFully) {
    for (int i = 0; i < size; ++i)
      if (slots[i].preset == colour) return i;
    for (int i = 0; i < size; ++i)
      if (slots[i].held == colour) return i;
    if (fillFully) {
      int least = -1;
      for (int i = 0; i < size; ++i)
        if (slots[i].held == colour && (least < 0 || slots[i].count < slots[least].count)) least = i;
      if (least >= 0 && slots[least].count < slots[least].capacity) return least;
    }
    for (int i = 0; i < size; ++i)
      if (slots[i].free) return i;
    return -1;
  }
};

}  // namespace curbside::rules
