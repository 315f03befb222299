#pragma once
#include <cstdint>

#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;
class FrameRateHandler;

// Applies the saved rendering-quality level at start and, for a while after start, watches the
// frame rate. A phone that keeps missing LowQualityFPSThreshold is switched to the lowest level
// and the low frame rate for good: the choice is saved under "QUALITYLEVEL" (default 1), so
// later starts apply it at once and never watch again.
//
// The watch: idle for the first second, then each tick a smoothed rate below the threshold
// adds 1 to a score and a faster frame takes 3 off (only while the score is 1 or more), so
// isolated stutters never add up. A score above QualityCheckFrameCount switches. Watching
// ends after MaxSecondsToCheck of game time.
class AndroidQualitySettings : public Component {
 public:
  static constexpr const char* kQualityLevelKey = "QUALITYLEVEL";
  static constexpr float kCheckDelaySeconds = 1.0f;

  float LowQualityFPSThreshold = 20.0f;  // frames per second
  std::int32_t QualityCheckFrameCount = 30;
  float MaxSecondsToCheck = 10.0f;  // seconds of scaled time
  // Carried by the scene data; nothing reads it.
  std::int32_t DefaultQualityLevel = 1;

  static void Describe(FieldTable<AndroidQualitySettings>& t);

  // Starts the watch unless low quality is already in force.
  void ActivateCheck();

  std::int32_t LowFPSFrames() const { return _lowFPSFrames; }
  bool LowQualityActivated() const { return _lowQualityActivated; }
  bool CheckActivated() const { return _checkActivated; }
  float Elapsed() const { return _elapsed; }  // seconds watched

 protected:
  void OnStart() override;
  void OnTick() override;

 private:
  void ScoreFrame(float framesPerSecond);
  void SwitchToLowQuality();

  std::int32_t _lowFPSFrames = 0;
  bool _lowQualityActivated = false;
  bool _checkActivated = false;
  float _elapsed = 0.0f;
  Ref<FrameRateHandler> _fr;
};

}  // namespace curbside
