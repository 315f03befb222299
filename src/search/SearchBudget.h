#pragma once
#include <chrono>
#include <cstdint>

namespace curbside::search {

// How long a search may run: a wall-clock limit and a node limit, whichever comes first. The
// clock is the standard steady clock, which WebAssembly has too.
struct SearchBudget {
  double seconds = 10.0;                   // [Units: s] [Limit: > 0]
  std::int64_t nodes = INT64_C(1) << 62;   // states expanded [Limit: >= 1]
};

// Counts the nodes of a search against its budget; looks at the clock every 256 nodes.
class SearchClock {
 public:
  explicit SearchClock(const SearchBudget& budget)
      : budget_(budget), start_(std::chrono::steady_clock::now()) {}

  // Counts one node; true once the budget is spent (and from then on).
  bool Spend() {
    ++nodes_;
    if (spent_) return true;
    if (nodes_ >= budget_.nodes) spent_ = true;
    if ((nodes_ & 255) == 0 && Seconds() >= budget_.seconds) spent_ = true;
    return spent_;
  }
  bool Spent() const { return spent_; }
  // Counts nodes spent under another clock (a part of the budget given its own).
  void Add(std::int64_t nodes) { nodes_ += nodes; }
  std::int64_t Nodes() const { return nodes_; }
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  SearchBudget budget_;
  std::chrono::steady_clock::time_point start_;
  std::int64_t nodes_ = 0;
  bool spent_ = false;
};

}  // namespace curbside::search
