/*
 * Derives optimistic limits from a state without playing it: how many passengers could still drive
 * away, how few taps could finish the level, and whether a win is ruled out. The limits rest on
 * one count, the passengers in play plus a full board of refills per tap after the first. MinTaps
 * solves that count for taps, while Hopeless checks it against all the moves left and then looks
 * at the colour the bus waits for. The functions only read the level and state they are given.
 */
#include "search/SolveBounds.h"

#include <string>

namespace curbside::search {

using namespace rules;

namespace {

constexpr const char* kColourNames[] = {"Color1_Pink", "Color2_Blue", "Color3_Yellow", "Color4_Red", "Color5_Purple",
                                        "Color6_X"};

// The guard tests kMaxColours, not the table's length, so the table needs a name for every colour
// below that constant.
const char* ColourName(Colour c) { return c < kMaxColours ? kColourNames[c] : "None"; }

}  // namespace

std::int32_t SolveBounds::BoardCapacity(const RulesLevel& level) {
  return static_cast<std::int32_t>(level.StacksByRow().size()) * kPassengersPerStack;
}

std::int64_t SolveBounds::MostCarried(const RulesLevel& level, const RulesState& state, std::int32_t taps) {
  // With 64 passengers to a board, 3 taps add 2 * 64 = 128; zero or one tap adds nothing. Widening
  // before the multiplication keeps the product in 64 bits.
  const std::int64_t refills = taps > 1 ? static_cast<std::int64_t>(taps - 1) * BoardCapacity(level) : 0;
  return Rules::PassengersInPlay(level, state) + refills;
}

std::int32_t SolveBounds::MinTaps(const RulesLevel& level, const RulesState& state) {
  if (state.outcome == Outcome::Completed) return 0;
  if (state.outcome == Outcome::Failed) return kNever;
  const std::int64_t needed = static_cast<std::int64_t>(state.objectiveAmount) - state.objectiveCounter;
  const std::int64_t inPlay = Rules::PassengersInPlay(level, state);
  // A bus counting down may complete the level without a tap; anything else takes one.
  if (needed <= inPlay && state.bus.full) return 0;
  if (needed <= inPlay) return 1;
  const std::int64_t capacity = BoardCapacity(level);
  // Also keeps the division below from dividing by zero.
  if (capacity <= 0) return kNever;
  // n taps bring (n - 1) boards of refills on top of what is in play.
  const std::int64_t taps = 1 + (needed - inPlay + capacity - 1) / capacity;
  // For 50 needed, 20 in play and 16 a board: 1 + (30 + 15) / 16 = 3 taps. The comparison comes
  // before the narrowing, so a huge count turns into kNever instead of wrapping.
  return taps > state.moves ? kNever : static_cast<std::int32_t>(taps);
}

bool SolveBounds::RefillsCanBring(const RulesLevel& level, const RulesState& state, Colour colour) {
  for (int x = 0; x < level.Width(); ++x)
    for (int i = state.queueTaken[static_cast<std::size_t>(x)]; i < level.QueueLength(x); ++i)
      if (state.queued[static_cast<std::size_t>(level.QueueStart(x) + i)] == colour) return true;
  // The prepared stacks take every refill the queues leave, while they last.
  const auto& prepared = level.Spec().preStacks;
  // An upper limit: every remaining move is taken to refill the whole board.
  const std::int64_t refillsLeft = static_cast<std::int64_t>(state.moves) * level.StacksByRow().size();
  std::int64_t covered = 0;
  for (std::size_t i = state.preStackIndex; i < prepared.size(); ++i) {
    if (prepared[i].colour == colour) return true;
    // The current entry may be partly used, so what is left of it counts, not its full amount.
    const std::int32_t count = i == state.preStackIndex ? state.preStackLeft : prepared[i].count;
    if (count <= 0) return false;  // never used up: no refill is ever drawn again
    covered += count;
    // With 3 moves on 16 stacks, 48 refills are left; entries of 30 and 20 in other colours cover
    // them, so no random draw is reached.
    if (covered >= refillsLeft) return false;
  }
  return true;  // a random draw may bring any colour of the level
}

std::string SolveBounds::Hopeless(const RulesLevel& level, const RulesState& state) {
  if (state.outcome == Outcome::Failed) return "the level is lost";
  if (state.outcome == Outcome::Completed) return {};
  const std::int64_t needed = static_cast<std::int64_t>(state.objectiveAmount) - state.objectiveCounter;
  const std::int64_t most = MostCarried(level, state, state.moves);
  if (needed > most)
    return "the objective needs " + std::to_string(needed) + " more passengers, but " + std::to_string(state.moves) +
           " moves can bring at most " + std::to_string(most) + " (the " +
           std::to_string(Rules::PassengersInPlay(level, state)) + " in play and " +
           std::to_string(BoardCapacity(level)) + " a tap refilled on a board of " +
           std::to_string(level.StacksByRow().size()) + " stacks)";
  const Colour busColour = state.bus.colour;
  if (busColour != kNoColour && !state.bus.full && !RefillsCanBring(level, state, busColour)) {
    // Adds up the bus's own count, the matching stacks on the board and the matching dock slots: 2
    // + 2 stacks * 4 + 3 docked gives 13.
    std::int64_t reachable = state.bus.passengers;
    for (CellIndex cell : level.StacksByRow())
      if (state.board[cell] == busColour) reachable += kPassengersPerStack;
    for (int slot = 0; slot < level.Scene().dockSlots; ++slot)
      if (state.dockColour[static_cast<std::size_t>(slot)] == busColour) reachable += state.dockCount[static_cast<std::size_t>(slot)];
    if (reachable < level.Scene().busCapacity)
      return "the bus at the stop waits for " + std::string(ColourName(busColour)) + ": " + std::to_string(reachable) +
             " of its passengers can ever reach it, it needs " + std::to_string(level.Scene().busCapacity) +
             ", and no refill brings more, so no bus ever leaves";
  }
  return {};
}

}  // namespace curbside::search
