/*
 * Counts passengers by colour and moves the level from one bus to the next. A departure credits
 * the leaving bus to the objective, has Spawn choose the next colour, then has Arrive empty the
 * matching dock slots into the new bus. That order matters, since Arrive matches slots against the
 * colour Spawn has just set. The functions keep nothing of their own: all changes go into the
 * RulesState they are handed.
 */
#include "rules/RulesBusStop.h"

namespace curbside::rules {

// The board is a separate argument because a turn in progress passes its working copy, where
// stacks may already have left, while state.board still holds the position before the tap.
ColourCounts RulesBusStop::InPlay(const RulesLevel& level, const RulesState& state,
                                  const std::array<Colour, kMaxCells>& board, const ColourCounts& extra) {
  ColourCounts counts = ColourCounts::ForColours(level.ItemTypes());
  for (CellIndex cell : level.StacksByRow())
    if (board[cell] != kNoColour) counts.Add(board[cell], static_cast<float>(kPassengersPerStack));
  for (int i = 0; i < level.Scene().dockSlots; ++i)
    if (state.dockColour[static_cast<std::size_t>(i)] != kNoColour)
      counts.Add(state.dockColour[static_cast<std::size_t>(i)], state.dockCount[static_cast<std::size_t>(i)]);
  if (state.bus.colour != kNoColour) counts.Add(state.bus.colour, state.bus.passengers);
  for (int i = 0; i < extra.size; ++i)
    counts.Add(extra.colour[static_cast<std::size_t>(i)], extra.value[static_cast<std::size_t>(i)]);
  return counts;
}

ColourCounts RulesBusStop::StacksOnBoard(const RulesLevel& level, const std::array<Colour, kMaxCells>& board) {
  ColourCounts counts = ColourCounts::ForColours(level.ItemTypes());
  for (CellIndex cell : level.StacksByRow())
    if (board[cell] != kNoColour) counts.Add(board[cell], 1.0f);
  return counts;
}

// The first verdict stands: a completed level cannot become a failed one, and a second failure
// keeps the first cause.
void RulesBusStop::Fail(RulesState& state, FailureCause cause) {
  if (state.outcome != Outcome::Playing) return;
  state.outcome = Outcome::Failed;
  state.cause = cause;
  state.moves = 0;
}

void RulesBusStop::Spawn(const RulesLevel& level, RulesState& state, const ColourCounts& leaving) {
  BusChoiceInput in;
  in.itemTypes = level.ItemTypes();
  in.poolSize = level.ItemTypes();
  for (int i = 0; i < in.poolSize; ++i) in.pool[static_cast<std::size_t>(i)] = static_cast<Colour>(i);
  in.stacksOnBoard = StacksOnBoard(level, state.board);
  in.passengers = InPlay(level, state, state.board, leaving);
  in.waitingInDock = ColourCounts::ForColours(level.ItemTypes());
  for (int i = 0; i < level.Scene().dockSlots; ++i)
    if (state.dockColour[static_cast<std::size_t>(i)] != kNoColour)
      in.waitingInDock.Add(state.dockColour[static_cast<std::size_t>(i)], state.dockCount[static_cast<std::size_t>(i)]);
  in.hasDock = level.Scene().dockSlots > 0;
  in.firstSlotCapacity = static_cast<float>(level.Scene().slotCapacity);
  const auto& busList = level.Spec().busList;
  if (state.busListTaken < busList.size()) in.imposed = busList[state.busListTaken++];
  const Colour colour =
      BusChoice::Choose(in, state.busMemory, [&](int n) { return state.random.Range(0, static_cast<std::int32_t>(n)); });
  state.bus = RulesState::Bus{colour, 0, false};

  // Out of moves: only the dock can still fill this bus.
  if (state.moves > 0) return;
  // Only the first slot of this colour is judged. With a busCapacity of 8, a slot holding 8 keeps
  // the level going; one holding 4, or no such slot, fails it.
  for (int i = 0; i < level.Scene().dockSlots; ++i) {
    if (state.dockColour[static_cast<std::size_t>(i)] != colour) continue;
    if (state.dockCount[static_cast<std::size_t>(i)] < level.Scene().busCapacity) Fail(state, FailureCause::OutOfMovesBus);
    return;
  }
  Fail(state, FailureCause::OutOfMovesBus);
}

std::int16_t RulesBusStop::Arrive(const RulesLevel& level, RulesState& state) {
  std::int16_t boarded = 0;
  for (int i = 0; i < level.Scene().dockSlots; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (state.dockColour[at] != state.bus.colour || state.dockCount[at] == 0) continue;
    // Whole slots board without a cap: with a busCapacity of 8, a slot of 12 puts 12 aboard, so
    // `full` has to test for at least the capacity.
    boarded = static_cast<std::int16_t>(boarded + state.dockCount[at]);
    // Count and colour are cleared together, since RulesCheck rejects a slot where they disagree.
    state.dockCount[at] = 0;
    state.dockColour[at] = kNoColour;
  }
  state.bus.passengers = static_cast<std::int16_t>(state.bus.passengers + boarded);
  state.bus.full = state.bus.passengers >= level.Scene().busCapacity;
  return boarded;
}

RulesBusStop::Departed RulesBusStop::Depart(const RulesLevel& level, RulesState& state, const ColourCounts& stillWalking) {
  Departed d;
  d.colour = state.bus.colour;
  d.passengers = state.bus.passengers;
  // The objective first: a completed level is not failed by the next bus.
  state.carried += d.passengers;
  // The objective moves only during play, while `carried` grows even on a lost level to keep the
  // passenger balance.
  if (state.outcome == Outcome::Playing) {
    state.objectiveCounter += d.passengers;
    if (state.objectiveCounter >= state.objectiveAmount) state.outcome = Outcome::Completed;
  }
  // The next bus is chosen while the leaving one's passengers are still aboard.
  ColourCounts leaving = stillWalking;
  leaving.Add(d.colour, d.passengers);
  // The bus is emptied before Spawn because InPlay also counts state.bus: its passengers, already
  // added to `leaving`, would be counted twice.
  state.bus = RulesState::Bus{};
  Spawn(level, state, leaving);
  d.next = state.bus.colour;
  // The tutorial shows its next step once a bus has left.
  if (state.tutorialStep < level.TutorialSteps()) ++state.tutorialStep;
  d.boardedFromDock = Arrive(level, state);
  return d;
}

}  // namespace curbside::rules
