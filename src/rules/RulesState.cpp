#include "rules/RulesState.h"

namespace curbside::rules {

namespace {

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void Byte(std::uint8_t b) { h = (h ^ b) * 1099511628211ull; }
  void Int(std::int64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
  }
};

}  // namespace

std::uint64_t RulesState::Hash() const {
  // Field by field: padding bytes are not part of the value, nor are the bookkeeping counters
  // (taps, refills, carried, turned away), so two ways to one position meet.
  Fnv f;
  RulesRandom r = random;
  for (int i = 0; i < 4; ++i) f.Int(r.NextUInt());
  for (Colour c : board) f.Byte(c);
  for (Colour c : queued) f.Byte(c);
  for (std::uint8_t t : queueTaken) f.Byte(t);
  f.Byte(bus.colour);
  f.Int(bus.passengers);
  f.Byte(bus.full);
  f.Byte(busMemory.count);
  f.Byte(busMemory.last[0]);
  f.Byte(busMemory.last[1]);
  f.Int(busListTaken);
  f.Int(preStackIndex);
  f.Int(preStackLeft);
  f.Byte(refill.colour);
  f.Int(refill.left);
  for (Colour c : dockColour) f.Byte(c);
  for (std::int16_t n : dockCount) f.Int(n);
  f.Int(moves);
  f.Int(objectiveCounter);
  f.Int(objectiveAmount);
  for (std::int16_t n : leavingBoard) f.Int(n);
  f.Int(leavingBoardMs);
  f.Int(tutorialStep);
  f.Byte(tutorialDone);
  f.Byte(static_cast<std::uint8_t>(outcome));
  f.Byte(static_cast<std::uint8_t>(cause));
  return f.h;
}

}  // namespace curbside::rules
