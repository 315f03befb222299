/*
 * Sets up a level's state, plays taps on it and answers questions about it. Start builds a
 * RulesState from the level, a seed and the player's progress; Tap, Tapped and Settle hand a state
 * to RulesTurn to be advanced. The remaining methods only read the state. Groups come from
 * RulesTurn::Search, which runs the shared GroupSearch over the board, so picking, bot views and
 * group queries agree on what a group is.
 */
#include "rules/Rules.h"

#include <algorithm>

#include "rules/GroupSearch.h"
#include "rules/RulesBusStop.h"
#include "rules/RulesTurn.h"

namespace curbside::rules {

namespace {

// A fixed stack for the group search: a group never holds more cells than the board.
struct SearchStack {
  // The search marks a cell before pushing it, so a cell is pushed at most once and kMaxCells
  // frames are enough. Only frames below `size` hold live data.
  std::array<GroupSearch::Frame<int>, kMaxCells> frames;
  int size = 0;
  void push_back(const GroupSearch::Frame<int>& f) { frames[static_cast<std::size_t>(size++)] = f; }
  GroupSearch::Frame<int>& back() { return frames[static_cast<std::size_t>(size - 1)]; }
  void pop_back() { --size; }
  bool empty() const { return size == 0; }
};

// Component labels of the board's same-colour groups, each marking whether it reaches the front row.
void LabelFrontGroups(const RulesLevel& level, const std::array<Colour, kMaxCells>& board,
                      std::array<bool, kMaxCells>& reachesFront) {
  reachesFront.fill(false);
  std::array<CellIndex, kMaxCells> group{};
  for (CellIndex front : level.StacksByRow()) {
    // A front cell already labelled belongs to a group searched earlier, so each group is searched
    // once however many front cells it has. Groups of no colour are labelled too; Pickable filters
    // them out.
    if (!level.IsFront(front) || reachesFront[front]) continue;
    const int n = RulesTurn::Search(level, board, front, group);
    for (int i = 0; i < n; ++i) reachesFront[group[static_cast<std::size_t>(i)]] = true;
  }
}

}  // namespace

// Returns the group's size and writes its cells to the start of `out`, with `cell` itself first;
// later entries are left as they were. The start cell isn't checked here, so callers must pass a
// valid one.
int RulesTurn::Search(const RulesLevel& level, const std::array<Colour, kMaxCells>& board, int cell,
                      std::array<CellIndex, kMaxCells>& out) {
  SearchStack stack;
  std::array<bool, kMaxCells> seen{};
  int n = 0;
  // Holes and supply cells have no grid record; exits and blocked cells have one, of no colour.
  auto neighbour = [&](int from, int d, int& to) {
    to = level.CellAt(level.X(from) + GroupSearch::kSteps[d].dx, level.Y(from) + GroupSearch::kSteps[d].dy);
    // The sign test comes first so that Kind is not asked about a negative index.
    return to >= 0 && level.Kind(to) != RulesLevel::CellKind::None;
  };
  auto same = [&](int from, int to) { return board[static_cast<std::size_t>(from)] == board[static_cast<std::size_t>(to)]; };
  auto visit = [&](int c) {
    if (seen[static_cast<std::size_t>(c)]) return false;
    seen[static_cast<std::size_t>(c)] = true;
    return true;
  };
  auto emit = [&](int c) { out[static_cast<std::size_t>(n++)] = static_cast<CellIndex>(c); };
  GroupSearch::Connected(cell, stack, neighbour, same, visit, emit);
  return n;
}

RulesState Rules::Start(const RulesLevel& level, std::int32_t seed, const RulesProgress& progress) {
  RulesState s;
  const LevelSpec& spec = level.Spec();
  // From here the order of draws is part of the result: run length and then colour, for each run.
  // Swapping or adding a draw changes the board a seed gives.
  s.random.InitState(seed);
  s.board.fill(kNoColour);
  s.queued.fill(kNoColour);
  s.dockColour.fill(kNoColour);

  // Colour the stacks in runs, front row first; empty and pre-placed stacks use up their place.
  std::int32_t run = s.random.Range(spec.groupsMin, spec.groupsMax);
  std::int32_t colour = s.random.Range(0, spec.itemTypes);
  std::array<int, kMaxColumns> queuedSoFar{};
  for (const RulesLevel::SetupStack& stack : level.SetupOrder()) {
    Colour c = stack.empty ? kNoColour : static_cast<Colour>(colour);
    if (!stack.empty && stack.preplaced != kNoColour) c = stack.preplaced;
    if (stack.offScreen) {
      // Supply stacks queue their colour for their column, nearest the board first.
      auto& k = queuedSoFar[static_cast<std::size_t>(stack.x)];
      // `k` counts the stacks queued for this column so far, so they fill consecutive places in
      // setup order from QueueStart.
      s.queued[static_cast<std::size_t>(level.QueueStart(stack.x) + k++)] = c;
    } else {
      s.board[static_cast<std::size_t>(level.CellAt(stack.x, stack.y))] = c;
    }
    // A run of 1 or less ends here (Groups may start below 1).
    if (run <= 1) {
      // A run of 3 colours three stacks: `run` goes 3, 2, 1 and the third stack draws the next
      // run. This happens after the last stack too, if a run ends there, and moves the generator
      // on for later draws. The new colour may equal the old one, which makes a longer stretch.
      run = s.random.Range(spec.groupsMin, spec.groupsMax);
      colour = s.random.Range(0, spec.itemTypes);
    } else {
      --run;
    }
  }

  // The level handler's adjustments: more moves after failures, a longer level on a late streak.
  const std::int64_t moves = std::int64_t{spec.moves} + std::int64_t{kMovesPerFailure} * progress.failures;
  // The sum is made in 64 bits, so many failures can't overflow it before the clamp; a negative
  // total becomes 0.
  s.moves = static_cast<std::int32_t>(std::clamp<std::int64_t>(moves, 0, INT32_MAX));
  s.objectiveAmount = spec.objectiveAmount;
  if (progress.streak >= kStreakStep && progress.savedLevel >= kStreakFromLevel) {
    // Integer division counts only completed streak steps: a streak one short of two steps raises
    // the objective once. The cap applies to the raise, not to the objective itself.
    const std::int64_t raise = std::min<std::int64_t>(std::int64_t{kObjectivePerStep} * (progress.streak / kStreakStep),
                                                      kMaxObjectiveRaise);
    s.objectiveAmount = static_cast<std::int32_t>(std::min<std::int64_t>(s.objectiveAmount + raise, INT32_MAX));
  }
  if (!spec.preStacks.empty()) s.preStackLeft = spec.preStacks.front().count;
  // Steps count from 1, and 0 means that no step is active; RequiredColour subtracts 1 to index
  // the list.
  if (level.TutorialSteps() > 0) s.tutorialStep = 1;

  // The first bus, then its (empty) dock call.
  RulesBusStop::Spawn(level, s, ColourCounts::ForColours(0));
  RulesBusStop::Arrive(level, s);
  return s;
}

// Changes `state` in place; use Tapped to keep the state before the tap.
TapEvents Rules::Tap(const RulesLevel& level, RulesState& state, int cell) {
  TapEvents events;
  RulesTurn(level, state, events).Run(cell);
  return events;
}

// Works on a copy, so one state can be used to try several taps. RulesTurn needs somewhere to
// write events, so `local` takes them when the caller passes null.
RulesState Rules::Tapped(const RulesLevel& level, const RulesState& state, int cell, TapEvents* events) {
  RulesState next = state;
  TapEvents local;
  RulesTurn(level, next, events ? *events : local).Run(cell);
  return next;
}

void Rules::Settle(const RulesLevel& level, RulesState& state, TapEvents* events) {
  TapEvents local;
  RulesTurn(level, state, events ? *events : local).LeaveWhileFull(true);
}

// Any stack whose group touches the front row can be picked, not just those in front. The result
// follows StacksByRow order, which fixes the places FillBotView gives out.
int Rules::Pickable(const RulesLevel& level, const RulesState& state, std::array<CellIndex, kMaxCells>& out) {
  std::array<bool, kMaxCells> reachesFront{};
  LabelFrontGroups(level, state.board, reachesFront);
  int n = 0;
  for (CellIndex cell : level.StacksByRow())
    if (state.board[cell] != kNoColour && reachesFront[cell]) out[static_cast<std::size_t>(n++)] = cell;
  return n;
}

int Rules::Group(const RulesLevel& level, const RulesState& state, int cell, std::array<CellIndex, kMaxCells>& out) {
  // The range test must come before Kind. A cell of no colour passes, and its group is then the
  // connected cells without colour.
  if (cell < 0 || cell >= level.Cells() || level.Kind(cell) == RulesLevel::CellKind::None) return 0;
  return RulesTurn::Search(level, state.board, cell, out);
}

Colour Rules::RequiredColour(const RulesLevel& level, const RulesState& state) {
  const int steps = level.TutorialSteps();
  // The bounds on `tutorialStep` also protect the index below: step 1 reads entry 0, and a step
  // past the last one requires no colour.
  if (!level.Spec().hasTutorial || state.tutorialDone || state.tutorialStep <= 0 || state.tutorialStep > steps)
    return kNoColour;
  const LevelSpec::TutorialStep& step = level.Spec().tutorial[static_cast<std::size_t>(state.tutorialStep - 1)];
  return step.colourRequired ? step.colour : kNoColour;
}

// Each group is searched once, when its first pickable stack is met; that stack's place becomes
// the group's number. If places 0 and 2 are connected and 1 is apart, `group` reads 0, 1, 0.
// Entries past `stackCount` and `slotCount` aren't cleared, so readers must keep to those counts.
void Rules::FillBotView(const RulesLevel& level, const RulesState& state, BotView& view) {
  std::array<CellIndex, kMaxCells> pickable{};
  const int n = Pickable(level, state, pickable);
  std::array<int, kMaxCells> groupOf{};
  groupOf.fill(-1);
  std::array<CellIndex, kMaxCells> group{};
  view.stackCount = n;
  for (int i = 0; i < n; ++i) {
    const CellIndex cell = pickable[static_cast<std::size_t>(i)];
    BotView::Stack& s = view.stacks[static_cast<std::size_t>(i)];
    s.id = cell;
    s.colour = state.board[cell];
    if (groupOf[cell] < 0) {
      const int size = RulesTurn::Search(level, state.board, cell, group);
      int passengers = 0;
      for (int k = 0; k < size; ++k) {
        const CellIndex member = group[static_cast<std::size_t>(k)];
        // Marks the whole group, so its later stacks skip the search and copy the total from the
        // first one.
        groupOf[member] = i;
        if (level.IsStack(member) && state.board[member] != kNoColour) passengers += kPassengersPerStack;
      }
      view.stacks[static_cast<std::size_t>(i)].groupPassengers = passengers;
    }
    s.group = groupOf[cell];
    s.groupPassengers = view.stacks[static_cast<std::size_t>(s.group)].groupPassengers;
  }
  view.required = RequiredColour(level, state);
  view.busColour = state.bus.colour;
  view.slotCount = level.Scene().dockSlots;
  view.fillDocksFully = level.Scene().fillDocksFully;
  for (int i = 0; i < view.slotCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Initialised by position: preset, held, count, capacity, free. A slot is free when it holds
    // no colour, whatever its preset.
    view.slots[at] = DockSlotView{level.Scene().slotPresets[at], state.dockColour[at], state.dockCount[at],
                                  level.Scene().slotCapacity, state.dockColour[at] == kNoColour};
  }
}

// Adds up the bus, the board and the dock; stacks still queued off the board aren't counted.
std::int32_t Rules::PassengersInPlay(const RulesLevel& level, const RulesState& state) {
  std::int32_t n = state.bus.passengers;
  for (CellIndex cell : level.StacksByRow())
    if (state.board[cell] != kNoColour) n += kPassengersPerStack;
  for (int i = 0; i < level.Scene().dockSlots; ++i) n += state.dockCount[static_cast<std::size_t>(i)];
  return n;
}

// Works from the setup list alone, so no state or seed is needed: the colours are random, but
// which stacks are filled is not.
std::int32_t Rules::StartPassengers(const RulesLevel& level) {
  std::int32_t n = 0;
  for (const RulesLevel::SetupStack& stack : level.SetupOrder())
    if (!stack.offScreen && !stack.empty) n += kPassengersPerStack;
  return n;
}

}  // namespace curbside::rules
