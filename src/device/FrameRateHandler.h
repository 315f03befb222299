#pragma once
#include <cstdint>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

// Owns the target frame rates (gameplay, low quality, menus) and the render interval; the
// engine's QualitySettings target frame rate and render-frame interval are all it touches.
// SetLowQuality is called by the quality watch; the other operations are for scene data
// (button and animation callbacks).
class FrameRateHandler : public Component {
 public:
  std::int32_t GamePlayFrameRate = 60;  // frames per second
  std::int32_t LowFrameRate = 30;       // frames per second, in low quality
  std::int32_t MenuFrameRate = 20;      // frames per second
  // Carried by the scene data; nothing reads them.
  Ref<Camera> MainCam;
  bool NoFPSLockEditor = true;

  static void Describe(FieldTable<FrameRateHandler>& t);

  // Target = LowFrameRate in low quality, else GamePlayFrameRate.
  void ChangeGamePlayFrameRate();
  void ChangeMenuFrameRate();
  // Draw only every `rate`-th frame (1: every frame).
  void ChangeRenderingRate(std::int32_t rate);
  void SetLowQuality();
  void SetHiQuality();

  bool LowQuality() const { return _lowQuality; }

 protected:
  void OnCreated() override;

 private:
  void SetTargetFrameRate(std::int32_t framesPerSecond);

  bool _lowQuality = false;
};

}  // namespace curbside
