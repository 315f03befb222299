#pragma once
#include <functional>
#include <optional>
#include <string>

#include "app/BoardView.h"
#include "app/PointerTap.h"
#include "rules/BotChoice.h"
#include "rules/RulesRandom.h"

namespace curbside {

class Engine;
class ItemContainer;

// How the bot picks (rules::BotChoice, shared with the rules model's bots): `greedy` is the
// policy below; `random` taps a pickable stack drawn uniformly; `novice` plays greedy but, with
// probability `mistakes`, taps a random one.
using BotPolicy = rules::BotPolicy;
std::optional<BotPolicy> BotPolicyFromName(const std::string& name);
const char* BotPolicyName(BotPolicy policy);

struct BotSettings {
  BotPolicy policy = BotPolicy::Greedy;
  double mistakes = 0.25;      // novice only, [Limit: 0 .. 1]
  std::int32_t seed = 0;       // the bot's own draws; the game's draws are not touched
  double settleSeconds = 2.0;  // after the level ends, so the screens save the progress
};

// The built-in player. Whenever the board is quiet (see BoardView::IsQuiet) it taps one pickable
// stack, through the real pointer and ray cast, chosen by this policy:
//   0. only the colour a tutorial step asks for, while it asks for one;
//   1. a group of the waiting bus's colour, the largest first (it fills the bus soonest);
//   2. else a group that fits its dock slot: a slot already holding the colour first, then the
//      largest group that fits the room left;
//   3. else the group that overflows its slot least; with no slot at all, the smallest group.
// It taps PLAY while the level waits on the start screen, and stops once the level has ended
// (after a short settle, so the screens save the progress).
class Bot {
 public:
  explicit Bot(Engine& engine, const BotSettings& settings = {});

  // Called before every frame. Returns false once the run should end.
  bool BeforeFrame();
  // "Completed" or "Failed" once the level has ended.
  const std::optional<std::string>& Outcome() const { return outcome_; }
  int Taps() const { return taps_; }
  // Design measures over the taps so far: the distinct groups the player could tap (stacks of
  // one group end alike), summed; and the taps that carried nobody anywhere useful (no bus of
  // the colour and no room in a dock slot for the whole group, so a move was spent on nothing
  // or passengers walked off).
  long ChoicesSummed() const { return choicesSummed_; }
  int WastedTaps() const { return wastedTaps_; }
  // The level whose end gave the outcome; null before, and once that level is gone.
  LevelHandler* EndedLevel() const;

  // The stack the policy picks now; null when no stack may be picked. Random and novice
  // policies draw from the bot's generator.
  ItemContainer* ChooseStack();
  // What the bot sees of the board, as the rules model's bots see a state; stack ids index
  // `stacks`.
  void FillView(rules::BotView& view, std::vector<ItemContainer*>& stacks) const;
  // Called with each stack the bot taps, as it taps it (the board is quiet then).
  void SetTapListener(std::function<void(const ItemContainer&)> listener) { tapListener_ = std::move(listener); }

 private:
  void Tap(const ItemContainer& stack);
  // Counts the choices the board offered and whether the stack chosen wastes the tap.
  void MeasureTap(const ItemContainer& stack);
  // Taps the start button when it takes presses; false when it does not (yet).
  bool TapStart();

  Engine& engine_;
  BotSettings settings_;
  rules::RulesRandom random_;
  BoardView board_;
  std::optional<std::string> outcome_;
  double endAt_ = -1.0;
  int quietFrames_ = 0;
  PointerTap pointer_;
  Ref<LevelHandler> endedLevel_;
  int taps_ = 0;
  long choicesSummed_ = 0;
  int wastedTaps_ = 0;
  std::function<void(const ItemContainer&)> tapListener_;
};

}  // namespace curbside
