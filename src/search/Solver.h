#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/Rules.h"
#include "search/SearchBudget.h"

namespace curbside::search {

// What a solve found.
struct SolveResult {
  enum class Verdict {
    Won,      // `moves` win; with `complete`, no play wins with more moves left
    NoWin,    // no play wins (proved: `complete` is always true)
    Unknown,  // the budget ran out before a win was found or ruled out
  };
  Verdict verdict = Verdict::Unknown;
  bool complete = false;        // the search saw every play it had to
  std::vector<int> moves;       // cells tapped in order (Successor::kSettle: let a full bus go)
  std::int32_t movesLeft = 0;   // at the win
  std::string proof;            // for NoWin: why (a bound, or "every play was searched")
  std::int64_t nodes = 0;
  double seconds = 0.0;
  std::int32_t depthSearched = 0;  // taps: every play of at most this many was searched
};

// Searches the model for the taps that win with the most moves left. Every accepted tap spends
// one move, so that is the win with the fewest taps:
//   1. Incumbent: the better of the built-in bot's play and the planning bot's (Planner,
//      kPlannerIterations rollouts a tap), a first win to beat.
//   2. Proof: a state the bounds call hopeless (SolveBounds) ends the search at once.
//   3. With no win yet, a depth-first search for any win over all the moves, on half the
//      budget; searched to the end, it proves that nothing wins.
//   4. Iterative deepening on the number of taps, from the bounds' least up to one fewer than
//      the best win so far: a depth-first search that tries the distinct moves in Successors'
//      order, cuts a branch whose taps plus the least still needed exceed the limit, and keeps a
//      transposition table of states already searched without a win for that many taps. The
//      first limit that holds a win gives the best win.
//   5. What budget is left: from the best win down, a win with one tap fewer, again and again.
// Limits searched to the end without a win prove that no better win exists. Single-threaded, no
// allocation per node beyond the move lists of the current line, no file or clock but the budget's.
class Solver {
 public:
  static constexpr int kPlannerIterations = 64;

  // tableBits: the transposition table holds 2^tableBits entries (16 bytes each).
  Solver(const rules::RulesLevel& level, int tableBits = 20);

  SolveResult Solve(const rules::RulesState& start, const SearchBudget& budget);

 private:
  struct Entry {
    std::uint64_t hash = 0;
    std::int32_t failedTaps = -1;  // searched with this many taps left and no win found
  };
  enum class Found { Win, None, OutOfBudget };

  Found Search(const rules::RulesState& state, std::int32_t tapsLeft, std::vector<int>& line);
  bool KnownToFail(std::uint64_t hash, std::int32_t tapsLeft) const;
  void NoteFailed(std::uint64_t hash, std::int32_t tapsLeft);

  const rules::RulesLevel& level_;
  std::vector<Entry> table_;
  std::uint64_t mask_;
  SearchClock* clock_ = nullptr;
  bool pruned_ = false;  // a branch was cut by the budget (so a search that found nothing proves nothing)
  std::vector<int> found_;
};

}  // namespace curbside::search
