#pragma once
#include <array>
#include <cstdint>

#include "rules/DockChoice.h"
#include "rules/RulesRandom.h"
#include "rules/RulesTypes.h"

namespace curbside::rules {

// How a bot picks: `Greedy` is the built-in policy; `Random` taps a pickable stack drawn
// uniformly; `Novice` plays greedy but, with probability `mistakes`, taps a random one.
enum class BotPolicy { Greedy, Random, Novice };

// What a bot sees of a quiet board, as the scene and the model both can give it.
struct BotView {
  struct Stack {
    int id = 0;            // the caller's name for the stack (a cell, a list index)
    Colour colour = kNoColour;
    int group = 0;         // the place in `stacks` of its group's first stack
    int groupPassengers = 0;
  };
  std::array<Stack, kMaxCells> stacks{};  // the pickable stacks with passengers, in scene order
  int stackCount = 0;
  Colour required = kNoColour;            // the colour a tutorial step insists on
  Colour busColour = kNoColour;           // the bus at the stop, or none
  std::array<DockSlotView, kMaxDockSlots> slots{};
  int slotCount = 0;
  bool fillDocksFully = true;
};

// The bot's choice, shared by the scene's bot and the model's, so both tap the same stack:
//   0. only the colour a tutorial step asks for, while it asks for one;
//   1. a group of the waiting bus's colour, the largest first (it fills the bus soonest);
//   2. else a group that fits its dock slot: a slot already holding the colour first, then the
//      largest group that fits the room left;
//   3. else the group that overflows its slot least; with no slot at all, the smallest group.
// Random and novice draws come from `random`, the bot's own generator.
struct BotChoice {
  // The place in view.stacks of the stack to tap; -1 when none may be picked.
  static int Choose(BotPolicy policy, double mistakes, RulesRandom& random, const BotView& view);
  static int Greedy(const BotView& view);
  static int AtRandom(RulesRandom& random, const BotView& view);
  // The seed of a bot's own generator for a play's seed: apart from the game's draws even for
  // the same seed.
  static std::int32_t BotSeed(std::int32_t playSeed) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(playSeed) * 2654435761u ^ 0x5bd1e995u);
  }
};

}  // namespace curbside::rules
