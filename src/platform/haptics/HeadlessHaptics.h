#pragma once
#include <vector>

#include "platform/haptics/HapticsBackend.h"

namespace curbside {

// No device: records every request and what it would have played. The capabilities are
// settable so tests can stand in for any device; by default it acts as a fully capable one.
class HeadlessHaptics final : public HapticsBackend {
 public:
  struct Record {
    bool defaultVibration = false;  // the device's default vibration, not a preset
    HapticPreset requested = HapticPreset::Selection;  // presets only
    HapticPreset pattern = HapticPreset::Selection;    // what played in its place (fallback rule)
    bool played = false;  // false when dropped: not initialised, disabled, or no device
    float level = 1.0f;   // output level at the time (1 for the default vibration, which ignores it)
  };

  struct Capabilities {
    bool versionSupported = true;
    bool deviceSupported = true;
    bool advanced = true;
  };

  HeadlessHaptics() = default;
  explicit HeadlessHaptics(Capabilities capabilities) : capabilities_(capabilities) {}

  bool Initialise() override;
  void Release() override;
  bool IsInitialised() const override { return initialised_; }
  bool IsVersionSupported() const override { return capabilities_.versionSupported; }
  bool IsSupported() const override { return capabilities_.deviceSupported; }
  bool MeetsAdvancedRequirements() const override { return capabilities_.advanced; }
  void Play(HapticPreset preset) override;
  void DefaultVibration() override;
  void Update(float) override {}

  void SetCapabilities(Capabilities capabilities) { capabilities_ = capabilities; }
  const std::vector<Record>& Requests() const { return requests_; }
  // The patterns that actually played, in order.
  std::vector<HapticPreset> PlayedPatterns() const;
  int InitialiseCount() const { return initialiseCount_; }
  int ReleaseCount() const { return releaseCount_; }
  void ClearRequests() { requests_.clear(); }

 private:
  Capabilities capabilities_;
  std::vector<Record> requests_;
  bool initialised_ = false;
  int initialiseCount_ = 0;
  int releaseCount_ = 0;
};

}  // namespace curbside
