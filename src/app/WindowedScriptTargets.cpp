/*
 * Carries out a script's screenshot and rotation steps in the window: a picture that cannot be
 * saved is logged and returned as false, while a rotation is only requested and so reports true.
 */
#include "app/WindowedScriptTargets.h"

#include "platform/core/Log.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/desktop/WindowPresenter.h"

namespace curbside {

bool WindowedScriptTargets::Screenshot(const std::string& file) {
  std::string error;
  if (!presenter_.SaveScreenshot(file, error)) {
    Debug::LogError("screenshot: " + error);
    return false;
  }
  Debug::Log("screenshot: wrote " + file);
  return true;
}

bool WindowedScriptTargets::RotateDevice() {
  presenter_.Window().RequestDeviceRotation();
  return true;
}

}  // namespace curbside
