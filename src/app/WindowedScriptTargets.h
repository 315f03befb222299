#pragma once
#include "app/GameScriptTargets.h"
#include "app/ScriptRunner.h"

namespace curbside {

class Engine;
class WindowPresenter;

// The script's view of the game in a window: stacks and buttons as the headless game finds
// them, screenshots of the frame on screen, and the window's device rotation.
class WindowedScriptTargets final : public ScriptTargets {
 public:
  WindowedScriptTargets(Engine& engine, const WindowPresenter& presenter) : game_(engine), presenter_(presenter) {}

  std::optional<glm::vec2> ScreenPointOfCell(int x, int y) override { return game_.ScreenPointOfCell(x, y); }
  bool PressButton(const std::string& operation) override { return game_.PressButton(operation); }
  bool BoardQuiet() override { return game_.BoardQuiet(); }
  // Writes the last frame shown (the one before this script step). False, with the reason in
  // the log, before the first frame or when the file cannot be written.
  bool Screenshot(const std::string& file) override;
  // Asks the window to turn the device at its next event pump, as the R key does, so the
  // window refits to the turned screen too.
  bool RotateDevice() override;

 private:
  GameScriptTargets game_;
  const WindowPresenter& presenter_;
};

}  // namespace curbside
