/*
 * Steps through a recording in time with the engine and stops at the first point where the new
 * play no longer matches it. Inputs and checkpoints are read through cursors that only move
 * forward, so both lists must be sorted by frame. Button presses go in before a frame starts,
 * while raw events go in from the input hook during it. The first mismatch is written to
 * divergence_, which then makes BeforeFrame, AfterFrame and Finish all return false.
 */
#include "app/ReplayPlayer.h"

#include <fmt/format.h>

#include "app/StateDigest.h"
#include "app/StateSummary.h"
#include "board/LevelHandler.h"
#include "platform/engine/Engine.h"

namespace curbside {

// Only a reference to the replay is kept, so the Replay must outlive the player.
ReplayPlayer::ReplayPlayer(Engine& engine, const Replay& replay, bool compare)
    : engine_(engine), replay_(replay), startFrame_(engine.time().FrameCount()), compare_(compare) {}

// Gives the tail of a divergence message. A missing or unreadable recorded summary gives empty
// text, so the message then ends after the two digests.
std::string ReplayPlayer::WhatDiffers(const std::optional<nlohmann::json>& recorded) const {
  const auto then = recorded ? StateSummary::FromJson(*recorded) : std::nullopt;
  if (!then) return {};
  const std::vector<std::string> differences = StateSummary::Of(engine_).Differences(*then);
  if (differences.empty()) return "; differs: nothing the summary keeps (the frame count or a detail)";
  std::string text = "; differs: ";
  for (std::size_t i = 0; i < differences.size(); ++i) text += (i ? ", " : "") + differences[i];
  return text;
}

// If the engine's count was 40 at construction and is 43 now, this is play frame 3.
std::int64_t ReplayPlayer::PlayFrame() const { return engine_.time().FrameCount() - startFrame_; }

std::string ReplayPlayer::OutcomeOf(Engine& engine) {
  auto* level = engine.scenes().FindObjectOfType<LevelHandler>();
  if (level && level->IsCompleted()) return "Completed";
  if (level && level->IsFailed()) return "Failed";
  return "Unfinished";
}

bool ReplayPlayer::BeforeFrame() {
  // The engine has not counted the coming frame yet, hence the + 1. With 10 recorded frames, the
  // call at play frame 9 lets frame 10 run and the next call returns false.
  const std::int64_t coming = PlayFrame() + 1;
  if (coming > replay_.frames || !divergence_.empty()) return false;
  for (; nextInput_ < replay_.inputs.size() && replay_.inputs[nextInput_].frame <= coming; ++nextInput_) {
    const ReplayInput& input = replay_.inputs[nextInput_];
    // Events are left to FeedInput, which walks the same list with its own cursor. Entries for
    // frames already past are dropped, not played late.
    if (input.event || input.frame < coming) continue;
    // The press comes first in the condition, so it is made even when compare_ is off; a failed
    // press then counts for nothing.
    if (!engine_.eventSystem().PressOperation(input.press) && divergence_.empty() && compare_)
      divergence_ = fmt::format("replay diverged at frame {}: the button '{}' could not be pressed", coming, input.press);
  }
  return divergence_.empty();
}

void ReplayPlayer::FeedInput() {
  engine_.input().DiscardQueued();
  // There is no + 1 here, unlike in BeforeFrame: events match their frame only if the engine has
  // already counted it when it calls the hook.
  const std::int64_t frame = PlayFrame();
  for (; nextEvent_ < replay_.inputs.size() && replay_.inputs[nextEvent_].frame <= frame; ++nextEvent_) {
    const ReplayInput& input = replay_.inputs[nextEvent_];
    if (input.event && input.frame == frame) engine_.input().Queue(*input.event);
  }
}

bool ReplayPlayer::AfterFrame() {
  const std::int64_t frame = PlayFrame();
  for (; nextCheckpoint_ < replay_.checkpoints.size() && replay_.checkpoints[nextCheckpoint_].frame <= frame;
       ++nextCheckpoint_) {
    const ReplayCheckpoint& checkpoint = replay_.checkpoints[nextCheckpoint_];
    // The cursor moves on even when nothing is compared. Skipping here also saves computing a
    // digest once a divergence is known.
    if (checkpoint.frame < frame || !divergence_.empty() || !compare_) continue;
    const std::string found = StateDigest(engine_, frame);
    if (found != checkpoint.digest)
      divergence_ = fmt::format("replay diverged at frame {}: expected digest {}, found {}", frame, checkpoint.digest,
                                found) +
                    WhatDiffers(checkpoint.state);
  }
  return divergence_.empty();
}

bool ReplayPlayer::Finish() {
  if (!divergence_.empty()) return false;
  // Without comparison any ending is accepted, even one short of the recorded frames.
  if (!compare_) return true;
  const std::int64_t frame = PlayFrame();
  if (frame < replay_.frames) {
    divergence_ = fmt::format("replay diverged at frame {}: the run ended before the recorded {} frames", frame,
                              replay_.frames);
    return false;
  }
  const std::string found = StateDigest(engine_, frame);
  // A recording without a final digest skips this check and is held to its outcome alone.
  if (!replay_.digest.empty() && found != replay_.digest) {
    divergence_ = fmt::format("replay diverged at frame {}: expected digest {}, found {}", frame, replay_.digest, found) +
                  WhatDiffers(replay_.finalState);
    return false;
  }
  // A timeout or a crash recorded no end of the level; the digest says the rest.
  const std::string outcome = OutcomeOf(engine_);
  // Any other recorded outcome must find the level still "Unfinished", though the message quotes
  // the recorded word.
  const bool recordedEnd = replay_.outcome == "Completed" || replay_.outcome == "Failed";
  if (outcome != (recordedEnd ? replay_.outcome : "Unfinished")) {
    divergence_ = fmt::format("replay diverged at frame {}: expected outcome {}, found {}", frame, replay_.outcome, outcome);
    return false;
  }
  return true;
}

}  // namespace curbside
