#pragma once
#include <cstdint>
#include <vector>

#include "rules/Rules.h"

namespace curbside::search {

// One move from a quiet board: a tap on a stack (`cell`), or letting a bus that counts down go
// (`cell` == kSettle, no move spent), and the state it leads to.
struct Successor {
  static constexpr int kSettle = -1;
  int cell = kSettle;
  rules::RulesState state;
  int passengers = 0;  // of the tapped group
  bool toBus = false;  // the group went to the bus
};

// The moves of a state that lead to distinct states (the stacks of one group, and other taps
// that happen to end alike, count once), ordered for a search: the built-in bot's pick first,
// then groups that go to the bus, the largest first, then the rest, the largest first.
class Successors {
 public:
  // Clears `out` and fills it; none once the level is over.
  static void Of(const rules::RulesLevel& level, const rules::RulesState& state, std::vector<Successor>& out);
  // How many distinct outcomes the pickable stacks of `state` offer (a real choice has 2 or more).
  static int DistinctTaps(const rules::RulesLevel& level, const rules::RulesState& state);
};

}  // namespace curbside::search
