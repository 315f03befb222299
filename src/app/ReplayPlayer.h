#pragma once
#include <cstdint>
#include <string>

#include "app/Replay.h"

namespace curbside {

class Engine;

// Plays a recorded game's inputs again, each at its frame, and compares the state's digest with
// the recording's at every checkpoint and at the end. Frames count from construction. Call
// BeforeFrame before each frame, FeedInput from the engine's input hook, AfterFrame after it.
class ReplayPlayer {
 public:
  // `compare`: hold the play to the recorded digests; false plays the inputs on whatever the
  // level is now (a tuned level) and only says how it ended.
  ReplayPlayer(Engine& engine, const Replay& replay, bool compare = true);

  // Presses the buttons due before the coming frame. False once every recorded frame has run.
  bool BeforeFrame();
  // The coming frame's recorded input events, in place of anything a back end queued.
  void FeedInput();
  // Compares this frame's checkpoint, if it has one. False once the play has diverged.
  bool AfterFrame();
  // After the last frame: compares how the play ended. False when it ended otherwise.
  bool Finish();

  // Empty, or where the play went another way: "replay diverged at frame F: expected digest X,
  // found Y; differs: moves 11 (recorded 12), the board" (or the outcomes that differ).
  const std::string& Divergence() const { return divergence_; }
  std::int64_t PlayFrame() const;

  // How a run's level stands: "Completed", "Failed", else "Unfinished".
  static std::string OutcomeOf(Engine& engine);

 private:
  Engine& engine_;
  const Replay& replay_;
  std::int64_t startFrame_;
  std::size_t nextInput_ = 0;   // the first input not yet played
  std::size_t nextEvent_ = 0;   // the first event not yet fed (events and presses share the list)
  std::size_t nextCheckpoint_ = 0;
  // "; differs: ..." naming what the recorded summary and the state now disagree on.
  std::string WhatDiffers(const std::optional<nlohmann::json>& recorded) const;

  bool compare_;
  std::string divergence_;
};

}  // namespace curbside
