#pragma once
#include <string>

#include "platform/haptics/HapticsBackend.h"
#include "platform/haptics/RumbleSequencer.h"

struct _SDL_GameController;

namespace curbside {

// Haptics as game-controller rumble through SDL: the first attached controller that can rumble
// plays the presets (RumbleSequencer's patterns, scaled by the output level). With none attached
// the device is reported as not supported and presets are dropped; a controller plugged in later
// is picked up by Update within a second.
class SdlRumbleHaptics final : public HapticsBackend {
 public:
  SdlRumbleHaptics() = default;
  ~SdlRumbleHaptics() override;
  SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
  SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

  // Starts SDL's game-controller subsystem (reference-counted by SDL). False when it fails;
  // LastError says why.
  bool Initialise() override;
  void Release() override;
  bool IsInitialised() const override { return initialised_; }

  // SDL at run time is new enough to ask controllers about rumble (2.0.18).
  bool IsVersionSupported() const override;
  // A controller that can rumble is attached now.
  bool IsSupported() const override;
  // Rumble plays every pattern in full, so any supported controller meets them.
  bool MeetsAdvancedRequirements() const override { return IsSupported(); }

  void Play(HapticPreset preset) override;
  // Half a second of both motors at full strength.
  void DefaultVibration() override;
  void Update(float deltaSeconds) override;

  std::string ControllerName() const;  // empty when none is open
  const std::string& LastError() const { return lastError_; }

 private:
  void FindController();
  void CloseController();
  void Send(const RumbleSequencer::Step& step);

  _SDL_GameController* controller_ = nullptr;
  RumbleSequencer sequencer_;
  bool initialised_ = false;
  float secondsToRescan_ = 0.0f;
  std::string lastError_;
};

}  // namespace curbside
