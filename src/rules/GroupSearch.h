#pragma once
#include <cstdint>

namespace curbside::rules {

// The connected group of one colour around a cell, shared by the scene's grid and the model so
// the two pick the same group in the same order: depth-first pre-order from the start, the
// neighbours of each cell tried in the order (0, +1), (0, -1), (+1, 0), (-1, 0). Only colours
// count (no colour joins no colour). Without recursion: a board-sized group cannot exhaust the
// call stack.
//
//   Cell        a value with members x and y (std::int32_t)
//   colourAt(c) -> int: the cell's colour, or -1 where there is no cell
//   visit(c)    -> bool: marks c; false when it was marked already
//   emit(c)     the next cell of the group
//   Stack       push_back / back / pop_back / empty over Frame<Cell>
struct GroupSearch {
  template <class Cell>
  struct Frame {
    Cell cell;
    int next = 0;  // the next direction to try, 0 .. 4
  };

  template <class Cell, class Stack, class ColourAt, class Visit, class Emit>
  static void Connected(Cell start, Stack& stack, ColourAt&& colourAt, Visit&& visit, Emit&& emit) {
    static constexpr int kDx[4] = {0, 0, 1, -1};
    static constexpr int kDy[4] = {1, -1, 0, 0};
    const int colour = colourAt(start);
    if (colour < 0 || !visit(start)) return;
    emit(start);
    stack.push_back(Frame<Cell>{start, 0});
    while (!stack.empty()) {
      Frame<Cell>& top = stack.back();
      if (top.next == 4) {
        stack.pop_back();
        continue;
      }
      const int d = top.next++;
      Cell n = top.cell;
      n.x += kDx[d];
      n.y += kDy[d];
      if (colourAt(n) != colour || !visit(n)) continue;
      emit(n);
      stack.push_back(Frame<Cell>{n, 0});
    }
  }
};

}  // namespace curbside::rules
