#pragma once
#include "rules/RulesLevel.h"
#include "rules/RulesState.h"
#include "rules/RulesTypes.h"

namespace curbside::rules {

// The bus stop of the model: a new bus's colour, its arrival (the dock sends it that colour's
// passengers) and a full bus's departure, with the counts the game takes at those moments.
class RulesBusStop {
 public:
  // Passengers per colour in play: board, dock, the bus at the stop, and `extra` (the passengers
  // of a bus just leaving, or those a full slot sent off the board, still walking).
  static ColourCounts InPlay(const RulesLevel& level, const RulesState& state, const std::array<Colour, kMaxCells>& board,
                             const ColourCounts& extra);
  // Non-empty stacks per colour.
  static ColourCounts StacksOnBoard(const RulesLevel& level, const std::array<Colour, kMaxCells>& board);

  // A new bus at the stop, its colour chosen with `leaving` still in play; with no moves left,
  // fails the level unless one slot holds a busload of its colour.
  static void Spawn(const RulesLevel& level, RulesState& state, const ColourCounts& leaving);
  // The dock sends the bus its colour's waiting passengers; returns how many.
  static std::int16_t Arrive(const RulesLevel& level, RulesState& state);
  // A full bus drives away: the objective counts it (which may complete the level), the next bus
  // comes and the dock fills it. Returns what happened.
  struct Departed {
    Colour colour = kNoColour;
    std::int16_t passengers = 0;
    Colour next = kNoColour;
    std::int16_t boardedFromDock = 0;
  };
  static Departed Depart(const RulesLevel& level, RulesState& state, const ColourCounts& stillWalking);

  static void Fail(RulesState& state, FailureCause cause);
};

}  // namespace curbside::rules
