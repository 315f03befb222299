#pragma once
#include <string>

#include "platform/core/Log.h"

namespace curbside {

// Reads the game's log during a play for what the level's state does not keep: why the last
// move failed the level and how many walks the fail-safe had to finish.
//   "Fail, because guys are not even going to bus" -> not_to_bus
//   "Fail, because bus not full"                    -> bus_not_full
//   "Fail, because no bus"                          -> no_bus
// A failure without such a line comes from the bus stop's out-of-moves check: out_of_moves_bus.
class FailureWatch final : public LogSink {
 public:
  static constexpr const char* kOutOfMovesBus = "out_of_moves_bus";

  void Write(const LogEntry& entry) override;
  // Starts a play: forgets the last one.
  void Reset();
  // The cause named by the last-move check, or out_of_moves_bus when it named none.
  std::string Cause() const { return cause_.empty() ? kOutOfMovesBus : cause_; }
  int FailSafes() const { return failSafes_; }

 private:
  std::string cause_;
  int failSafes_ = 0;
};

}  // namespace curbside
