/*
 * Passes frame-rate choices on to the engine's quality settings. Creation starts with the gameplay
 * rate and an interval of 1; after that each method applies its value at once, so the last call
 * wins. Only _lowQuality is remembered between calls, and ChangeGamePlayFrameRate reads it to pick
 * the rate.
 */
#include "device/FrameRateHandler.h"

#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace curbside {

void FrameRateHandler::Describe(FieldTable<FrameRateHandler>& t) {
  t.Field("GamePlayFrameRate", &FrameRateHandler::GamePlayFrameRate)
      .Field("LowFrameRate", &FrameRateHandler::LowFrameRate)
      .Field("MenuFrameRate", &FrameRateHandler::MenuFrameRate)
      .Field("MainCam", &FrameRateHandler::MainCam)
      .Field("NoFPSLockEditor", &FrameRateHandler::NoFPSLockEditor)
      .Operation("ChangeGamePlayFrameRate", &FrameRateHandler::ChangeGamePlayFrameRate)
      .Operation("ChangeMenuFrameRate", &FrameRateHandler::ChangeMenuFrameRate)
      .Operation("ChangeRenderingRate", &FrameRateHandler::ChangeRenderingRate)
      .Operation("SetHiQuality", &FrameRateHandler::SetHiQuality);
}

void FrameRateHandler::OnCreated() {
  SetTargetFrameRate(GamePlayFrameRate);
  engine().quality().SetRenderFrameInterval(1);
}

void FrameRateHandler::SetTargetFrameRate(std::int32_t framesPerSecond) {
  engine().quality().SetTargetFrameRate(framesPerSecond);
}

// With the default fields this gives 30 after SetLowQuality and 60 after SetHiQuality, so coming
// back from the menu rate keeps low quality in force.
void FrameRateHandler::ChangeGamePlayFrameRate() { SetTargetFrameRate(_lowQuality ? LowFrameRate : GamePlayFrameRate); }

// Leaves _lowQuality alone, so the next ChangeGamePlayFrameRate still finds the right rate.
void FrameRateHandler::ChangeMenuFrameRate() { SetTargetFrameRate(MenuFrameRate); }

void FrameRateHandler::ChangeRenderingRate(std::int32_t rate) { engine().quality().SetRenderFrameInterval(rate); }

void FrameRateHandler::SetLowQuality() {
  Debug::Log("Set low quality");
  _lowQuality = true;
  SetTargetFrameRate(LowFrameRate);
}

void FrameRateHandler::SetHiQuality() {
  Debug::Log("Set hi quality");
  _lowQuality = false;
  SetTargetFrameRate(GamePlayFrameRate);
}

}  // namespace curbside
