#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/quality/QualityLevel.h"

namespace curbside {

struct ShaderVariantCollection;

// How the game wants to be drawn: the rendering-quality level, the target frame rate, how often a
// frame is drawn, and the shader programs to compile ahead of use. The engine owns one
// (Engine::quality()); game code writes it, the windowed renderer and frame pacer read it every
// frame, and headless just keeps the values so tests can read them.
class QualitySettings {
 public:
  static constexpr int kLowestLevel = 0;
  static constexpr int kDefaultLevel = 1;
  static constexpr int kDefaultTargetFrameRate = 60;

  QualitySettings();

  // Index into Levels(): 0 is the lowest, 1 the default. Out-of-range values are clamped.
  // While pinned, the pinned level stays.
  int Level() const { return level_; }
  void SetLevel(int index);
  // A level the player chose for the run (--quality): it stays whatever the game sets, and the
  // game's slow-device watch stays off.
  void Pin(int index);
  bool IsPinned() const { return pinned_; }
  const QualityLevel& Current() const { return levels_[static_cast<std::size_t>(level_)]; }
  const std::vector<QualityLevel>& Levels() const { return levels_; }

  // Frames per second; 0 or less means as fast as possible.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

  // Draw one frame out of every `interval` (1: every frame). [Limit: >= 1; lower values give 1]
  int RenderFrameInterval() const { return renderFrameInterval_; }
  void SetRenderFrameInterval(int interval) { renderFrameInterval_ = interval < 1 ? 1 : interval; }
  // Whether the frame with this engine frame count is drawn.
  bool ShouldRenderFrame(std::int64_t frameCount) const { return frameCount % renderFrameInterval_ == 0; }

  // Queues the collection's programs for compilation. Names already queued or compiled are
  // not queued again.
  void WarmUp(const ShaderVariantCollection& collection);
  // The renderer takes the queue at the start of a frame and compiles what it knows by name.
  std::vector<std::string> TakeShadersToWarmUp();
  // Every program name ever queued, in order (headless keeps them here for tests).
  const std::vector<std::string>& WarmedUpShaders() const { return warmedUp_; }

  // A simulated slow device (--slow): its frames take at least this long, in seconds, as far as
  // the game's frame-rate watch can tell. 0 (the default) simulates nothing.
  void SetSimulatedFrameSeconds(float seconds) { simulatedFrameSeconds_ = seconds > 0.0f ? seconds : 0.0f; }
  float SimulatedFrameSeconds() const { return simulatedFrameSeconds_; }
  // The smoothed game-time frame the device shows: `measuredSeconds` (the clock's smoothed,
  // scaled delta), or the simulated slow frame scaled by `timeScale` when that is longer, so a
  // paused game shows no frame time on a slow device either.
  float DeviceSmoothFrameSeconds(float measuredSeconds, float timeScale) const;

 private:
  int ClampedLevel(int index) const;

  std::vector<QualityLevel> levels_;
  int level_ = kDefaultLevel;
  bool pinned_ = false;
  int targetFrameRate_ = kDefaultTargetFrameRate;
  int renderFrameInterval_ = 1;
  std::vector<std::string> warmedUp_;
  std::vector<std::string> pendingWarmUp_;
  float simulatedFrameSeconds_ = 0.0f;
};

}  // namespace curbside
