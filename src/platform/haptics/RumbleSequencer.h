#pragma once
#include <optional>
#include <span>

#include "platform/haptics/HapticPreset.h"

namespace curbside {

// Turns a preset into timed motor commands for a two-motor rumble device. The device is given
// one step at a time, each with its own duration, so it stops by itself if updates stall.
class RumbleSequencer {
 public:
  struct Step {
    float low = 0.0f;   // low-frequency (heavy) motor, 0..1
    float high = 0.0f;  // high-frequency (light) motor, 0..1
    int durationMs = 0;
  };

  // The preset's pattern at full strength; zero-strength steps are pauses.
  static std::span<const Step> PatternFor(HapticPreset preset);
  static int TotalMs(HapticPreset preset);

  // Begins `preset` scaled by `level` (0..1), replacing what played; returns the first step.
  Step Start(HapticPreset preset, float level);
  // Advances real time (s, >= 0). Returns the step to send when a new one begins, with the time
  // left of it; nothing while the current step lasts and after the pattern ends.
  std::optional<Step> Advance(float deltaSeconds);
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }

 private:
  Step Scaled(const Step& step, int remainingMs) const;

  std::span<const Step> pattern_;
  float level_ = 1.0f;
  std::size_t index_ = 0;
  double elapsedMs_ = 0.0;  // since the pattern began
  bool playing_ = false;
};

}  // namespace curbside
