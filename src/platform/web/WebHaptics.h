#pragma once
#include "platform/haptics/HapticsBackend.h"

namespace curbside {

// Haptics through the browser's vibrate call, where the browser has one (phones with Chrome,
// not Safari). The presets play as on/off patterns (VibrationPattern); the browser times them,
// so Update has nothing to do. A new preset cuts off the one under way, as the call does itself.
class WebHaptics final : public HapticsBackend {
 public:
  bool Initialise() override;
  void Release() override;
  bool IsInitialised() const override { return initialised_; }

  bool IsVersionSupported() const override { return true; }
  // The page can vibrate.
  bool IsSupported() const override;
  // Each preset plays its own rhythm as an on/off pattern, so none needs the fallback preset.
  bool MeetsAdvancedRequirements() const override { return true; }

  void Play(HapticPreset preset) override;
  void DefaultVibration() override;
  void Update(float) override {}

 private:
  bool initialised_ = false;
};

}  // namespace curbside
