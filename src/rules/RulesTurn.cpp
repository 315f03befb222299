#include "rules/RulesTurn.h"

#include <algorithm>
#include <cmath>

#include "rules/GroupSearch.h"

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
  // Those an earlier tap's full slot turned away may still be walking off (for 3.5 s).
  earlierLeaving_ = ColourCounts::ForColours(level_.ItemTypes());
  for (int c = 0; c < kMaxColours; ++c)
    if (state_.leavingBoard[static_cast<std::size_t>(c)] > 0)
      earlierLeaving_.Add(static_cast<Colour>(c), state_.leavingBoard[static_cast<std::size_t>(c)]);
  earlierLeftSeconds_ = static_cast<float>(state_.leavingBoardMs) / 1000.0f;
  ++state_.taps;
  // Dispatch: every stack of the group heads for the bus or its dock slot.
  Dispatch();
  // Close up: the stacks behind the emptied cells move forward.
  CloseUp();
  quietSeconds_ = QuietSeconds();
  // Refill: emptied stacks with nothing behind them get new passengers.
  Refill(LeavingAt(0.0f));
  state_.board = grid_;
  // Last-move check: on the last move the bus must be filled by this group, or the level is lost.
  CheckLastMove();
  // The move is counted once the group is on its way.
  CountMove();
  // Buses: a full bus leaves once its passengers are in; the dock fills the next.
  LeaveWhileFull(false);
  RememberLeaving();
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
  busFullBefore_ = state_.bus.full;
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

void RulesTurn::Refill(const ColourCounts& leaving) {
  for (CellIndex cell : level_.StacksByColumn()) {
    if (seated_[cell] != kNoColour) continue;
    // A stack behind that still holds passengers will move up into this one on a later turn.
    const int behind = level_.CellAt(level_.X(cell), level_.Y(cell) + 1);
    if (behind >= 0 && level_.IsStack(behind) && seated_[static_cast<std::size_t>(behind)] != kNoColour) continue;
    const Colour colour = NextRefillColour(level_.X(cell), leaving);
    seated_[cell] = colour;
    grid_[cell] = colour;
    ++state_.refills;
    if (events_.refillCount < kMaxCells) events_.refills[static_cast<std::size_t>(events_.refillCount++)] = {cell, colour};
  }
}

Colour RulesTurn::NextRefillColour(int column, const ColourCounts& leaving) {
  const LevelSpec& spec = level_.Spec();
  // Passengers turned away by a full slot in this tap until now count too, as do those still
  // walking off from an earlier one.
  auto countsInPlay = [&] {
    return RulesBusStop::InPlay(level_, state_, seated_, leaving);
  };
  auto drawUpTo = [&](float total) { return state_.random.Range(0.0f, total); };
  auto takeQueued = [&]() -> std::optional<Colour> {
    auto& taken = state_.queueTaken[static_cast<std::size_t>(column)];
    if (taken >= level_.QueueLength(column)) return std::nullopt;
    return state_.queued[static_cast<std::size_t>(level_.QueueStart(column) + taken++)];
  };
  auto takePrepared = [&]() -> std::optional<Colour> {
    if (state_.preStackIndex >= spec.preStacks.size()) return std::nullopt;
    const Colour colour = spec.preStacks[state_.preStackIndex].colour;
    // Exactly 0: a record that starts at 0 or below colours every later refill.
    if (state_.preStackLeft > INT32_MIN && --state_.preStackLeft == 0) {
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
    return;
  }
  // A bus that will fill (with this group, or already full and counting down) leaves the level
  // to the objective and to the next bus's out-of-moves check.
  if (going_ + seatedBefore_ >= level_.Scene().busCapacity) return;
  RulesBusStop::Fail(state_, toBus_ ? FailureCause::BusNotFull : FailureCause::NotToBus);
}

void RulesTurn::CountMove() {
  if (state_.outcome == Outcome::Completed) return;
  state_.moves = state_.outcome == Outcome::Failed ? 0 : std::max(state_.moves - 1, 0);
}

void RulesTurn::LeaveWhileFull(bool always) {
  // A full bus leaves once the tap's walkers are in. The next bus comes about a second after it
  // set off: if the tap's walkers are still on their way then, the turn waits for them and for
  // the bus the dock fills too; if not, that bus counts down while the next tap comes. They
  // are still walking when the bus that left had been full before the tap and the tap sent its
  // group to the dock far enough.
  const RulesScene& scene = level_.Scene();
  const bool stillWalking =
      busFullBefore_ && events_.toDock + events_.turnedAway > 0 && quietSeconds_ > scene.nextBusAfterDispatch;
  int leaving = always ? INT32_MAX : (stillWalking ? 2 : 1);
  // When each bus is gone, counted from the dispatch: a bus counting down before the tap that
  // the group does not board leaves as its countdown ends; else once the group is in.
  float at = busFullBefore_ && !toBus_ ? scene.countdownLeftAtDispatch : quietSeconds_ + scene.countdownAndDrive;
  while (state_.outcome == Outcome::Playing && state_.bus.full) {
    const bool noTapCanCome = state_.moves < 1;
    if (leaving-- <= 0 && !noTapCanCome) break;
    const RulesBusStop::Departed d = RulesBusStop::Depart(level_, state_, LeavingAt(at));
    if (events_.departureCount < TapEvents::kMaxDepartures)
      events_.departures[static_cast<std::size_t>(events_.departureCount++)] = {d.colour, d.passengers, d.next,
                                                                                d.boardedFromDock};
    lastGoneAt_ = at;
    lastBoardedFromDock_ = d.boardedFromDock > 0;
    at += scene.busDriveIn + scene.dockToStop + scene.countdownAndDrive;
  }
  events_.outcome = state_.outcome;
  events_.cause = state_.cause;
}

ColourCounts RulesTurn::LeavingAt(float seconds) const {
  ColourCounts counts = ColourCounts::ForColours(level_.ItemTypes());
  const float lifetime = level_.Scene().turnedAwaySeconds;
  auto add = [&](const ColourCounts& from) {
    for (int i = 0; i < from.size; ++i)
      counts.Add(from.colour[static_cast<std::size_t>(i)], from.value[static_cast<std::size_t>(i)]);
  };
  if (seconds < lifetime) add(turnedAway_);
  if (seconds < earlierLeftSeconds_) add(earlierLeaving_);
  return counts;
}

void RulesTurn::RememberLeaving() {
  // The next tap's dispatch comes once the board is quiet and the turn has held, or once the
  // last bus has come and been filled from the dock.
  const RulesScene& scene = level_.Scene();
  float next = quietSeconds_ + scene.quietToNextTap;
  if (lastGoneAt_ >= 0.0f)
    next = std::max(next, lastGoneAt_ + scene.busDriveIn + (lastBoardedFromDock_ ? scene.dockToStop : 0.0f) +
                              scene.botSeesQuiet);
  events_.seconds = next;
  const float mine = scene.turnedAwaySeconds - next;
  const float earlier = earlierLeftSeconds_ - next;
  state_.leavingBoard.fill(0);
  state_.leavingBoardMs = 0;
  float left = 0.0f;
  auto keep = [&](const ColourCounts& from, float seconds) {
    if (seconds <= 0.0f) return;
    for (int i = 0; i < from.size; ++i) {
      auto& n = state_.leavingBoard[from.colour[static_cast<std::size_t>(i)]];
      n = static_cast<std::int16_t>(n + static_cast<std::int16_t>(from.value[static_cast<std::size_t>(i)]));
    }
    left = std::max(left, seconds);
  };
  keep(turnedAway_, mine);
  keep(earlierLeaving_, earlier);
  state_.leavingBoardMs = static_cast<std::int16_t>(std::lround(left * 1000.0f));
}

float RulesTurn::QuietSeconds() const {
  const RulesScene& scene = level_.Scene();
  if (events_.destination == Destination::Bus) return scene.quietAfterBus + scene.quietPerUnit * WalkLength(scene.stopX, scene.stopZ);
  if (events_.destination == Destination::Dock && events_.toDock + events_.turnedAway > 0) {
    const float slotX = scene.slotX[static_cast<std::size_t>(std::max(events_.dockSlot, 0))];
    float longest = WalkLength(slotX, scene.slotZ);
    // Those a full slot turns away walk on to the nearer exit.
    if (events_.turnedAway > 0)
      longest = std::max(longest, std::min(WalkLength(scene.exitX[0], scene.slotZ), WalkLength(scene.exitX[1], scene.slotZ)));
    return scene.quietAfter + scene.quietPerUnit * longest;
  }
  // Nobody walks: the first look comes after half the dispatch delay.
  int minY = INT32_MAX;
  int maxY = INT32_MIN;
  for (int i = 0; i < events_.groupSize; ++i) {
    minY = std::min(minY, level_.Y(events_.group[static_cast<std::size_t>(i)]));
    maxY = std::max(maxY, level_.Y(events_.group[static_cast<std::size_t>(i)]));
  }
  const float span = events_.groupSize > 0 ? static_cast<float>(maxY - minY) : 0.0f;
  return 0.5f * (span * 0.02f + static_cast<float>(events_.groupSize) * 0.01f + 0.35f);
}

float RulesTurn::WalkLength(float toX, float toZ) const {
  // The group leaves the board through its own cells: steps to the nearest front cell of the
  // group, then straight to the slot. The longest walk decides.
  std::array<std::int16_t, kMaxCells> steps{};
  std::array<CellIndex, kMaxCells> exitOf{};
  std::array<bool, kMaxCells> inGroup{};
  steps.fill(-1);
  std::array<CellIndex, kMaxCells> queue{};
  int head = 0;
  int tail = 0;
  for (int i = 0; i < events_.groupSize; ++i) inGroup[events_.group[static_cast<std::size_t>(i)]] = true;
  for (int i = 0; i < events_.groupSize; ++i) {
    const CellIndex c = events_.group[static_cast<std::size_t>(i)];
    if (!level_.IsFront(c)) continue;
    steps[c] = 0;
    exitOf[c] = c;
    queue[static_cast<std::size_t>(tail++)] = c;
  }
  while (head < tail) {
    const CellIndex c = queue[static_cast<std::size_t>(head++)];
    for (const GroupSearch::Step s : GroupSearch::kSteps) {
      const int n = level_.CellAt(level_.X(c) + s.dx, level_.Y(c) + s.dy);
      if (n < 0 || !inGroup[static_cast<std::size_t>(n)] || steps[static_cast<std::size_t>(n)] >= 0) continue;
      steps[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(steps[c] + 1);
      exitOf[static_cast<std::size_t>(n)] = exitOf[c];
      queue[static_cast<std::size_t>(tail++)] = static_cast<CellIndex>(n);
    }
  }
  float longest = 0.0f;
  for (int i = 0; i < events_.groupSize; ++i) {
    const CellIndex c = events_.group[static_cast<std::size_t>(i)];
    if (steps[c] < 0) continue;
    const float ex = static_cast<float>(level_.X(exitOf[c])) + 0.5f;
    const float ez = static_cast<float>(level_.Y(exitOf[c])) + 0.5f;
    longest = std::max(longest, static_cast<float>(steps[c]) + std::hypot(ex - toX, ez - toZ));
  }
  return longest;
}

void RulesTurn::Finish() {
  events_.outcome = state_.outcome;
  events_.cause = state_.cause;
}

}  // namespace curbside::rules
