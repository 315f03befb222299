#pragma once
#include <cstdint>

namespace curbside::rules {

// The connected group of one colour around a cell, shared by the scene's grid and the model so
// the two pick the same group in the same order: depth-first pre-order from the start, the
// neighbours of each cell tried in the order of kSteps. Without recursion: a board-sized group
// cannot exhaust the call stack.
//
//   neighbour(c, d, n) -> bool: the cell one step kSteps[d] from c, into n; false when none
//   same(c, n)         -> bool: n has c's colour
//   visit(n)           -> bool: marks n; false when it was marked already
//   emit(n)            the next cell of the group
//   Stack              push_back / back / pop_back / empty over Frame<Cell>
struct GroupSearch {
  struct Step {
    std::int32_t dx;
    std::int32_t dy;
  };
  // (0, +1), (0, -1), (+1, 0), (-1, 0): only these four axis neighbours, never diagonals.
  static constexpr Step kSteps[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

  template <class Cell>
  struct Frame {
    Cell cell;
    int next = 0;  // the next step to try, 0 .. 4
  };

  template <class Cell, class Stack, class Neighbour, class Same, class Visit, class Emit>
  static void Connected(Cell start, Stack& stack, Neighbour&& neighbour, Same&& same, Visit&& visit, Emit&& emit) {
    if (!visit(start)) return;
    emit(start);
    stack.push_back(Frame<Cell>{start, 0});
    while (!stack.empty()) {
      Frame<Cell>& top = stack.back();
      if (top.next == 4) {
        stack.pop_back();
        continue;
      }
      const Cell from = top.cell;
      Cell n{};
      if (!neighbour(from, top.next++, n) || !same(from, n) || !visit(n)) continue;
      emit(n);
      stack.push_back(Frame<Cell>{n, 0});
    }
  }
};

}  // namespace curbside::rules
