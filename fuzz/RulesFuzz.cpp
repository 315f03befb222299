// The rules model on boards and taps as they come: a level file's text (what the web editor
// hands it) or a board drawn from the bytes, then taps drawn from the rest. Every tap must keep
// the model's invariants (rules::RulesCheck); a broken one stops the fuzzer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/Rules.h"
#include "rules/RulesCheck.h"

namespace {

using namespace curbside::rules;

struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  int Next(int below) { return below <= 0 ? 0 : (at < size ? data[at++] : 0) % below; }
  bool Done() const { return at >= size; }
};

LevelSpec BoardFrom(Bytes& in) {
  LevelSpec spec;
  spec.itemTypes = 3 + in.Next(4);
  spec.moves = 1 + in.Next(40);
  spec.objectiveAmount = 1 + in.Next(255);
  spec.groupsMin = in.Next(4) - 1;
  spec.groupsMax = in.Next(6) - 1;
  spec.newGroupCount = in.Next(5) - 1;
  for (int i = in.Next(3); i > 0; --i) spec.busList.push_back(static_cast<Colour>(in.Next(spec.itemTypes)));
  for (int i = in.Next(3); i > 0; --i) spec.preStacks.push_back({static_cast<Colour>(in.Next(spec.itemTypes)), in.Next(4) - 1});
  spec.width = 1 + in.Next(kMaxColumns);
  spec.height = 1 + in.Next(kMaxRows);
  static const char* const kTokens[] = {"S", "F", "~", "O", "FO", "E", "#", ".", "S1", "F2", "~3", "S4"};
  for (int i = 0; i < spec.width * spec.height; ++i) {
    auto cell = LevelSpec::Cell::FromToken(kTokens[in.Next(12)]);
    if (cell->preplaced != kNoColour && cell->preplaced >= spec.itemTypes) cell->preplaced = 0;
    spec.cells.push_back(*cell);
  }
  spec.hasTutorial = in.Next(2) == 1;
  for (int i = spec.hasTutorial ? in.Next(3) : 0; i > 0; --i)
    spec.tutorial.push_back({in.Next(2) == 1, static_cast<Colour>(in.Next(spec.itemTypes))});
  return spec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in{data, size};
  LevelSpec spec;
  if (size > 0 && data[0] == '{') {
    if (!LevelSpec::Read(std::string(reinterpret_cast<const char*>(data), size), spec).empty()) return 0;
    in.at = size;  // the taps come from the board itself then
  } else {
    spec = BoardFrom(in);
  }
  RulesLevel level;
  std::string error;
  if (!RulesLevel::From(spec, RulesScene{}, level, error)) return 0;
  RulesState state = Rules::Start(level, in.Next(256) - 128, RulesProgress{in.Next(4), in.Next(20), in.Next(40)});
  if (RulesCheck::State(level, state)) __builtin_trap();
  std::array<CellIndex, kMaxCells> pickable{};
  for (int tap = 0; tap < 200 && state.outcome == Outcome::Playing; ++tap) {
    int cell;
    if (!in.Done()) {
      cell = in.Next(level.Cells() + 2) - 1;
    } else {
      const int n = Rules::Pickable(level, state, pickable);
      if (n == 0) break;
      cell = pickable[static_cast<std::size_t>(tap % n)];
    }
    const RulesState before = state;
    const TapEvents events = Rules::Tap(level, state, cell);
    if (RulesCheck::Tap(level, before, state, events)) __builtin_trap();
  }
  return 0;
}
