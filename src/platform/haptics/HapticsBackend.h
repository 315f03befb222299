#pragma once
#include <optional>

#include "platform/haptics/HapticPreset.h"

namespace curbside {

// The haptics library: plays preset patterns on whatever the device has. Initialise before use
// and Release at the end; while not initialised every request is dropped.
//
// Capability queries never fail: IsVersionSupported says the platform can do haptics at all,
// IsSupported that a device able to play something is present now, and MeetsAdvancedRequirements
// that it can play each preset's own pattern. On a device that cannot, a preset plays as the
// fallback preset when one is set, and as itself otherwise.
//
// The global enabled flag and the output level gate and scale every preset. The device's default
// vibration is not a preset: it ignores both, and needs only an initialised device.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;

  // True when the library is ready (even with no device attached). Calling it twice is harmless.
  virtual bool Initialise() = 0;
  // Stops what plays and frees the device; Initialise may follow again.
  virtual void Release() = 0;
  virtual bool IsInitialised() const = 0;

  virtual bool IsVersionSupported() const = 0;
  virtual bool IsSupported() const = 0;
  virtual bool MeetsAdvancedRequirements() const = 0;

  // Plays `preset` when initialised and enabled; a new preset replaces one under way.
  virtual void Play(HapticPreset preset) = 0;
  virtual void DefaultVibration() = 0;
  // Advances patterns by real seconds (not the game's time scale). Once a frame.
  virtual void Update(float deltaSeconds) = 0;

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }
  // Strength factor on every preset. [Limit: clamped to 0..1; NaN ignored]
  void SetOutputLevel(float level);
  float OutputLevel() const { return level_; }
  void SetFallbackPreset(std::optional<HapticPreset> preset) { fallback_ = preset; }
  std::optional<HapticPreset> FallbackPreset() const { return fallback_; }

 protected:
  // The pattern that plays for a request, following the fallback rule above.
  HapticPreset PatternFor(HapticPreset requested) const;
  // Initialised and enabled: a preset may play.
  bool CanPlayPresets() const { return IsInitialised() && enabled_; }

 private:
  bool enabled_ = true;
  float level_ = 1.0f;
  std::optional<HapticPreset> fallback_;
};

}  // namespace curbside
