#pragma once
#include <cstdint>

namespace curbside {

// Frame clock. Seconds throughout. Scaled values follow TimeScale; unscaled ones do not.
class Time {
 public:
  float DeltaTime() const { return static_cast<float>(deltaTime_); }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  float SmoothDeltaTime() const { return static_cast<float>(smoothDeltaTime_); }
  float TimeSinceStart() const { return static_cast<float>(time_); }  // scaled
  float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
  float TimeSinceLevelLoad() const { return static_cast<float>(time_ - levelLoadTime_); }
  double PreciseTime() const { return time_; }
  double PreciseUnscaledTime() const { return unscaledTime_; }
  std::int64_t FrameCount() const { return frameCount_; }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  // Engine only: advances to the next frame by `unscaledDelta` seconds.
  void BeginFrame(double unscaledDelta);
  // Engine only: a scene load resets the level clock.
  void MarkLevelLoaded() { levelLoadTime_ = time_; }

 private:
  double deltaTime_ = 0.0;
  double unscaledDeltaTime_ = 0.0;
  double smoothDeltaTime_ = 0.0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double levelLoadTime_ = 0.0;
  std::int64_t frameCount_ = 0;
  float timeScale_ = 1.0f;
};

}  // namespace curbside
