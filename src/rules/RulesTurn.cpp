#include "rules/RulesTurn.h"

#include <algorithm>

#include "rules/DockChoice.h"
#include "rules/RefillChoice.h"
#include "rules/Rules.h"
#include "rules/RulesBusStop.h"

namespace curbside::rules {

void RulesTurn::Run(int cell) {
  events_.refused = Pick(cell);
  if (events_.Refused()) return;
  grid_ = state_.board;
  seated_ = state_.board;
  turnedAway_ = ColourCounts::ForColours(level_.ItemTypes());
  ++state_.taps;
  // Dispatch: every stack of the group heads for the bus or its dock slot.
  Dispatch();
  // Close up: the stacks behind the emptied cells move forward.
  CloseUp();
  // Refill: emptied stacks with nothing behind them get new passengers.
  Refill();
  state_.board = grid_;
  // Last-move check: on the last move the bus must be filled by this group, or the level is lost.
  CheckLastMove();
  // The move is counted once the group is on its way.
  CountMove();
  // Buses: a full bus leaves once its passengers are in; the dock fills the next.
  LeaveWhileFull(false);
  Finish();
}

Refusal RulesTurn::Pick(int cell) {
  if (state_.outcome != Outcome::Playing) return Refusal::LevelOver;
  if (state_.moves < 1) return Refusal::NoMoves;
  if (!level_.IsStack(cell)) return Refusal::NotAStack;
  events_.colour = state_.board[static_cast<std::size_t>(cell)];
  const Colour required = Rules::RequiredColour(level_, state_);
  if (required != kNoColour && required != events_.colour) return Refusal::TutorialColour;
  events_.groupSize = Search(level_, state_.board, cell, events_.group);
  const auto* begin = events_.group.begin();
  const auto* end = begin + events_.groupSize;
  if (std::none_of(begin, end, [&](CellIndex c) { return level_.IsFront(c); })) return Refusal::NoPathToExit;
  // The pick hides the tutorial's hint; past its last step the tutorial is done.
  if (level_.Spec().hasTutorial && state_.tutorialStep >= level_.TutorialSteps()) state_.tutorialDone = true;
  // Front first: the front stack leaves first.
  std::stable_sort(events_.group.begin(), events_.group.begin() + events_.groupSize,
                   [&](CellIndex a, CellIndex b) { return level_.Y(a) < level_.Y(b); });
  return Refusal::None;
}

int RulesTurn::SlotFor(Colour colour) const {
  std::array<DockSlotView, kMaxDockSlots> slots{};
  const int n = level_.Scene().dockSlots;
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    slots[at] = DockSlotView{level_.Scene().slotPresets[at], state_.dockColour[at], state_.dockCount[at],
                             level_.Scene().slotCapacity, state_.dockColour[at] == kNoColour};
  }
  return DockChoice::SlotFor(slots, n, colour, level_.Scene().fillDocksFully);
}

void RulesTurn::Dispatch() {
  toBus_ = state_.bus.colour != kNoColour && state_.bus.colour == events_.colour;
  seatedBefore_ = state_.bus.passengers;
  int slot = SlotFor(events_.colour);
  events_.destination = toBus_ ? Destination::Bus : (slot >= 0 ? Destination::Dock : Destination::Nowhere);
  events_.dockSlot = toBus_ ? -1 : slot;
  for (int i = 0; i < events_.groupSize; ++i) {
    const CellIndex cell = events_.group[static_cast<std::size_t>(i)];
    if (!level_.IsStack(cell) || seated_[cell] == kNoColour) continue;
    if (toBus_) {
      // Counted as a full stack: every stack holds four.
      going_ += kPassengersPerStack;
      events_.toBus += kPassengersPerStack;
      state_.bus.passengers = static_cast<std::int16_t>(state_.bus.passengers + kPassengersPerStack);
      seated_[cell] = kNoColour;
      grid_[cell] = kNoColour;
    } else if (slot >= 0) {
      SendToDock(cell, slot);
    }
    // With neither, the stack stays where it is; the move is still spent.
  }
  if (toBus_) state_.bus.full = state_.bus.passengers >= level_.Scene().busCapacity;
}

void RulesTurn::SendToDock(CellIndex cell, int& slot) {
  const auto at = static_cast<std::size_t>(slot);
  for (int p = 0; p < kPassengersPerStack; ++p) {
    if (state_.dockCount[at] < level_.Scene().slotCapacity) {
      ++state_.dockCount[at];
      ++events_.toDock;
    } else {
      // A full slot turns the rest away: they walk off the board and are lost to the level.
      ++events_.turnedAway;
      ++state_.turnedAway;
      turnedAway_.Add(seated_[cell], 1.0f);
    }
  }
  state_.dockColour[at] = seated_[cell];
  seated_[cell] = kNoColour;  // the grid keeps the colour until the stack is filled again
  if (level_.Scene().fillDocksFully) slot = SlotFor(events_.colour);
}

int RulesTurn::FirstStackAhead(int cell) const {
  const int x = level_.X(cell);
  const int y = level_.Y(cell);
  for (int k = 1; k <= 1 + Rules::kGapCellsJumped; ++k) {
    const int ahead = level_.CellAt(x, y - k);
    if (ahead >= 0 && level_.IsStack(ahead)) return ahead;
  }
  return kNoCell;
}

void RulesTurn::CloseUp() {
  // Passes until nothing moves; one pass can shift a whole column forward by one stack.
  for (bool moved = true; moved;) {
    moved = false;
    for (CellIndex cell : level_.StacksByColumn()) {
      if (seated_[cell] == kNoColour) continue;
      const int ahead = FirstStackAhead(cell);
      if (ahead < 0 || seated_[static_cast<std::size_t>(ahead)] != kNoColour) continue;
      grid_[cell] = kNoColour;
      grid_[static_cast<std::size_t>(ahead)] = seated_[cell];
      seated_[static_cast<std::size_t>(ahead)] = seated_[cell];
      seated_[cell] = kNoColour;
      moved = true;
    }
  }
}

void RulesTurn::Refill() {
  for (CellIndex cell : level_.StacksByColumn()) {
    if (seated_[cell] != kNoColour) continue;
    // A stack behind that still holds passengers will move up into this one on a later turn.
    const int behind = level_.CellAt(level_.X(cell), level_.Y(cell) + 1);
    if (behind >= 0 && level_.IsStack(behind) && seated_[static_cast<std::size_t>(behind)] != kNoColour) continue;
    const Colour colour = NextRefillColour(level_.X(cell));
    seated_[cell] = colour;
    grid_[cell] = colour;
    ++state_.refills;
    if (events_.refillCount < kMaxCells) events_.refills[static_cast<std::size_t>(events_.refillCount++)] = {cell, colour};
  }
}

Colour RulesTurn::NextRefillColour(int column) {
  const LevelSpec& spec = level_.Spec();
  auto countsInPlay = [&] { return RulesBusStop::InPlay(level_, state_, seated_, turnedAway_); };
  auto drawUpTo = [&](float total) { return state_.random.Range(0.0f, total); };
  auto takeQueued = [&]() -> std::optional<Colour> {
    auto& taken = state_.queueTaken[static_cast<std::size_t>(column)];
    if (taken >= level_.QueueLength(column)) return std::nullopt;
    return state_.queued[static_cast<std::size_t>(level_.QueueStart(column) + taken++)];
  };
  auto takePrepared = [&]() -> std::optional<Colour> {
    if (state_.preStackIndex >= spec.preStacks.size()) return std::nullopt;
    const Colour colour = spec.preStacks[state_.preStackIndex].colour;
    // Exactly 0: a record that starts at 0 colours every later refill.
    if (--state_.preStackLeft == 0) {
      ++state_.preStackIndex;
      if (state_.preStackIndex < spec.preStacks.size()) state_.preStackLeft = spec.preStacks[state_.preStackIndex].count;
    }
    return colour;
  };
  return RefillChoice::Next(state_.refill, spec.newGroupCount, countsInPlay, drawUpTo, takeQueued, takePrepared);
}

void RulesTurn::CheckLastMove() {
  // The move is counted only after this, so Moves 1 means this tap uses the last one.
  if (state_.moves > 1) return;
  if (state_.bus.colour == kNoColour) {
    RulesBusStop::Fail(state_, FailureCause::NoBus);
  } else if (!toBus_) {
    RulesBusStop::Fail(state_, FailureCause::NotToBus);
  } else if (going_ + seatedBefore_ < level_.Scene().busCapacity) {
    RulesBusStop::Fail(state_, FailureCause::BusNotFull);
  }
}

void RulesTurn::CountMove() {
  if (state_.outcome == Outcome::Completed) return;
  state_.moves = state_.outcome == Outcome::Failed ? 0 : std::max(state_.moves - 1, 0);
}

void RulesTurn::LeaveWhileFull(bool always) {
  // The first bus leaves after the tap's walkers are in; a bus the dock fills after that waits
  // for the next tap, unless no tap can come.
  bool first = true;
  while (state_.outcome == Outcome::Playing && state_.bus.full) {
    const bool noTapCanCome = state_.moves < 1;
    if (!first && !always && !noTapCanCome) break;
    const RulesBusStop::Departed d = RulesBusStop::Depart(level_, state_, turnedAway_);
    if (events_.departureCount < TapEvents::kMaxDepartures)
      events_.departures[static_cast<std::size_t>(events_.departureCount++)] = {d.colour, d.passengers, d.next,
                                                                                d.boardedFromDock};
    first = false;
  }
  events_.outcome = state_.outcome;
  events_.cause = state_.cause;
}

void RulesTurn::Finish() {
  events_.outcome = state_.outcome;
  events_.cause = state_.cause;
}

}  // namespace curbside::rules
