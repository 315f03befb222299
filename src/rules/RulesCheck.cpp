/*
 * Tests a model state, alone or across one tap, and returns the text of the first rule broken, or
 * null. Tap compares the states before and after, then hands the later one to State, which
 * balances the passengers before it looks at board, dock and bus.
 */
#include "rules/RulesCheck.h"

#include "rules/Rules.h"

namespace curbside::rules {

const char* RulesCheck::State(const RulesLevel& level, const RulesState& s) {
  // Both sums are widened to 64 bits before adding, so large counters cannot overflow. A start of
  // 100 passengers and 3 refills must leave 112 accounted for.
  const std::int64_t held = std::int64_t{Rules::PassengersInPlay(level, s)} + s.carried + s.turnedAway;
  const std::int64_t made = std::int64_t{Rules::StartPassengers(level)} + std::int64_t{kPassengersPerStack} * s.refills;
  if (held != made) return "passengers created or lost: board + dock + bus + carried + turned away != start + refills";
  for (int cell = 0; cell < kMaxCells; ++cell) {
    const Colour c = s.board[static_cast<std::size_t>(cell)];
    if (c != kNoColour && (cell >= level.Cells() || !level.IsStack(cell))) return "a colour on a cell without a stack";
    if (c != kNoColour && c >= kMaxColours) return "a colour outside the colours";
  }
  for (int i = 0; i < kMaxDockSlots; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (s.dockCount[at] < 0 || s.dockCount[at] > level.Scene().slotCapacity) return "a dock slot beyond its capacity";
    // A slot has a colour exactly when it holds someone; a colour left on an emptied slot fails
    // here.
    if ((s.dockCount[at] > 0) != (s.dockColour[at] != kNoColour)) return "a dock slot's colour and count disagree";
    if (i >= level.Scene().dockSlots && s.dockCount[at] != 0) return "passengers in a slot the dock does not have";
  }
  if (s.moves < 0) return "moves below 0";
  if (s.outcome == Outcome::Failed && s.cause == FailureCause::None) return "failed without a cause";
  if (s.bus.full && s.bus.passengers < level.Scene().busCapacity) return "a bus counting down while not full";
  return nullptr;
}

const char* RulesCheck::Tap(const RulesLevel& level, const RulesState& before, const RulesState& after,
                            const TapEvents& events) {
  // The comparison covers the whole state, so even a random draw or a bookkeeping counter changed
  // by a refused tap is caught.
  if (events.Refused() && !(before == after)) return "a refused tap changed the state";
  if (after.moves > before.moves) return "moves went up";
  if (after.objectiveCounter < before.objectiveCounter) return "the objective counter went down";
  if (!events.Refused() && after.taps != before.taps + 1) return "an accepted tap was not counted";
  if (before.outcome != Outcome::Playing && !(before == after)) return "a tap changed an ended level";
  return State(level, after);
}

}  // namespace curbside::rules
