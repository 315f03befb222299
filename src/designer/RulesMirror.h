#pragma once
#include <cstdint>
#include <string>

#include "rules/Rules.h"

namespace curbside {

class Engine;
class ItemContainer;
struct PlayResult;

// Plays the rules model beside the scene (our perft): at each tap of the scene's bot the board
// is quiet, and the scene and the model must show the same board, bus, dock, moves, objective
// and position of the random stream; then the model takes the same tap. Used by the
// differential test and by `scripts/rules-agreement --mirror`.
class RulesMirror {
 public:
  // `start`: the model's state as the play starts (Rules::Start with the play's seed and records).
  RulesMirror(Engine& engine, const rules::RulesLevel& level, const rules::RulesState& start);

  // Compares, then taps the model at the stack's cell.
  void OnBotTap(const ItemContainer& stack);
  // After the play: the outcome and moves left must agree too.
  void Finish(const PlayResult& result);

  // The first difference found ("tap 3: bus Color2_Blue 4 in the game, Color1_Pink 0 in the
  // model"); empty while the two agree.
  const std::string& FirstDifference() const { return difference_; }
  int Taps() const { return taps_; }

 private:
  std::string Compare() const;

  Engine& engine_;
  const rules::RulesLevel& level_;
  rules::RulesState state_;
  std::string difference_;
  std::string lastTap_;  // what the model made of the tap before, for the difference's note
  int taps_ = 0;
};

}  // namespace curbside
