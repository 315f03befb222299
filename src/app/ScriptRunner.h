#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/PointerTap.h"
#include "app/Script.h"

namespace curbside {

class Engine;

// What the script needs to know of the game to act like a player.
class ScriptTargets {
 public:
  virtual ~ScriptTargets() = default;
  // Screen point (pixels, bottom-left origin) of the stack at grid cell (x, y).
  virtual std::optional<glm::vec2> ScreenPointOfCell(int x, int y) = 0;
  // Presses the interface button with that operation; false when there is none.
  virtual bool PressButton(const std::string& operation) = 0;
  // Writes the current frame as PNG; false when there is no frame to write.
  virtual bool Screenshot(const std::string& file) = 0;
  // Turns the device a quarter; the next frame sees the new screen. False when nothing can.
  virtual bool RotateDevice() = 0;
  // Taps would be taken and nothing on the board moves (true when there is no board to wait for).
  virtual bool BoardQuiet() { return true; }
};

// Plays a script one frame at a time. Each input action (press, tap, tap-screen, key) and each
// rotation takes one frame: the pointer goes down in that frame and up in the next. Waits count unscaled seconds,
// so a paused game (time scale 0) still moves the script on.
class ScriptRunner {
 public:
  ScriptRunner(std::vector<ScriptAction> actions, double secondsAfter)
      : actions_(std::move(actions)), secondsAfter_(secondsAfter) {}

  // Called before every frame. Returns false once the run should end.
  bool BeforeFrame(Engine& engine, ScriptTargets& targets);

  bool QuitRequested() const { return quit_; }

 private:
  bool Execute(const ScriptAction& action, Engine& engine, ScriptTargets& targets);

  std::vector<ScriptAction> actions_;
  std::size_t next_ = 0;
  double secondsAfter_ = 0;
  double waitUntil_ = -1;
  long framesLeft_ = 0;
  double settleUntil_ = -1;  // a settle under way gives up then
  int quietFrames_ = 0;
  std::optional<double> endTime_;
  PointerTap pointer_;
  bool quit_ = false;
};

}  // namespace curbside
