/*
 * Turns the tap enums into fixed strings for output. Each switch lists its cases without a
 * default, so a compiler that warns about unhandled enum values points here when one is added.
 */
#include "rules/TapEvents.h"

namespace curbside::rules {

const char* RefusalName(Refusal refusal) {
  switch (refusal) {
    case Refusal::None: return "none";
    case Refusal::LevelOver: return "level_over";
    case Refusal::NoMoves: return "no_moves";
    case Refusal::NotAStack: return "not_a_stack";
    case Refusal::TutorialColour: return "tutorial_colour";
    case Refusal::NoPathToExit: return "no_path_to_exit";
  }
  // Reached just by a value outside the enum, which then reads like None.
  return "none";
}

const char* FailureCauseName(FailureCause cause) {
  switch (cause) {
    case FailureCause::None: return "";
    case FailureCause::NotToBus: return "not_to_bus";
    case FailureCause::BusNotFull: return "bus_not_full";
    case FailureCause::NoBus: return "no_bus";
    case FailureCause::OutOfMovesBus: return "out_of_moves_bus";
  }
  return "";
}

// A value outside the enum falls through to "Playing".
const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Playing: return "Playing";
    case Outcome::Completed: return "Completed";
    case Outcome::Failed: return "Failed";
  }
  return "Playing";
}

}  // namespace curbside::rules
