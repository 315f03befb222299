#pragma once
#include <optional>
#include <string>

#include "app/BoardView.h"
#include "app/PointerTap.h"

namespace curbside {

class Engine;
class ItemContainer;

// The built-in player. Whenever the board is quiet (see BoardView::IsQuiet) it taps one pickable
// stack, through the real pointer and ray cast, chosen by this policy:
//   0. only the colour a tutorial step asks for, while it asks for one;
//   1. a group of the waiting bus's colour, the largest first (it fills the bus soonest);
//   2. else a group that fits its dock slot: a slot already holding the colour first, then the
//      largest group that fits the room left;
//   3. else the group that overflows its slot least; with no slot at all, the smallest group.
// It presses "start" while the level waits on the start screen, and stops once the level has
// ended (after a short settle, so the screens save the progress).
class Bot {
 public:
  explicit Bot(Engine& engine) : engine_(engine), board_(engine) {}

  // Called before every frame. Returns false once the run should end.
  bool BeforeFrame();
  // "Completed" or "Failed" once the level has ended.
  const std::optional<std::string>& Outcome() const { return outcome_; }
  int Taps() const { return taps_; }
  // The level whose end gave the outcome; null before, and once that level is gone.
  LevelHandler* EndedLevel() const;

  // The stack the policy picks now; null when no stack may be picked.
  ItemContainer* ChooseStack() const;

 private:
  void Tap(const ItemContainer& stack);

  Engine& engine_;
  BoardView board_;
  std::optional<std::string> outcome_;
  double endAt_ = -1.0;
  int quietFrames_ = 0;
  PointerTap pointer_;
  Ref<LevelHandler> endedLevel_;
  int taps_ = 0;
};

}  // namespace curbside
