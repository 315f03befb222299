/*
 * Picks the stack a bot taps next, as a place in `view.stacks`, or -1 when none is allowed. Choose
 * routes the policy either to Greedy, which draws nothing from the generator, or to AtRandom,
 * which draws one number if a stack is allowed. Both filter through Allowed, so a required colour
 * binds each policy.
 */
#include "rules/BotChoice.h"

namespace curbside::rules {

namespace {

bool Allowed(const BotView& view, const BotView::Stack& stack) {
  return view.required == kNoColour || stack.colour == view.required;
}

// Scores fall into bands, so the kind of fit outweighs size. With 8 places left, a group of 6
// scores 100006 in a slot holding its colour and 50006 in another; a group of 10 overflows by 2
// and scores -2.
long DockScore(const BotView& view, const BotView::Stack& group) {
  const int slot = DockChoice::SlotFor(view.slots, view.slotCount, group.colour, view.fillDocksFully);
  if (slot < 0) return -1000000L - group.groupPassengers;  // wastes a move: smallest first
  const DockSlotView& s = view.slots[static_cast<std::size_t>(slot)];
  const long overflow = group.groupPassengers - (static_cast<long>(s.capacity) - s.count);
  if (overflow > 0) return -overflow;
  return (s.held == group.colour ? 100000L : 50000L) + group.groupPassengers;
}

}  // namespace

int BotChoice::Choose(BotPolicy policy, double mistakes, RulesRandom& random, const BotView& view) {
  switch (policy) {
    case BotPolicy::Greedy:
      return Greedy(view);
    case BotPolicy::Random:
      return AtRandom(random, view);
    case BotPolicy::Novice:
      return random.Value() < mistakes ? AtRandom(random, view) : Greedy(view);
  }
  return Greedy(view);
}

int BotChoice::AtRandom(RulesRandom& random, const BotView& view) {
  std::array<int, kMaxCells> allowed{};
  int count = 0;
  for (int i = 0; i < view.stackCount; ++i)
    if (Allowed(view, view.stacks[static_cast<std::size_t>(i)])) allowed[static_cast<std::size_t>(count++)] = i;
  if (count == 0) return -1;
  return allowed[static_cast<std::size_t>(random.Range(0, count))];
}

int BotChoice::Greedy(const BotView& view) {
  // One candidate per group: the group's first pickable stack.
  auto isGroupHead = [&](int i) {
    const BotView::Stack& s = view.stacks[static_cast<std::size_t>(i)];
    // A group has one colour, so testing its head settles whether the whole group is allowed.
    return s.group == i && Allowed(view, s);
  };
  // 1. The waiting bus's colour, largest group first.
  int best = -1;
  if (view.busColour != kNoColour) {
    for (int i = 0; i < view.stackCount; ++i) {
      const BotView::Stack& s = view.stacks[static_cast<std::size_t>(i)];
      if (isGroupHead(i) && s.colour == view.busColour &&
          (best < 0 || s.groupPassengers > view.stacks[static_cast<std::size_t>(best)].groupPassengers))
        best = i;
    }
    if (best >= 0) return best;
  }
  // 2. and 3. The group that suits its dock slot best.
  long bestScore = 0;
  for (int i = 0; i < view.stackCount; ++i) {
    if (!isGroupHead(i)) continue;
    const long score = DockScore(view, view.stacks[static_cast<std::size_t>(i)]);
    // `best < 0` admits the first candidate even with a negative score; the strict comparison
    // leaves ties to the earlier group.
    if (best < 0 || score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace curbside::rules
