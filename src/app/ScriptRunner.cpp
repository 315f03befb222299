/*
 * Drives the game from a parsed script, asked once before each frame. BeforeFrame first lets a
 * pending wait, settle or frame count hold the script back, then executes actions until one of
 * them uses up the frame. Execute sets up those holds, and they take effect from the following
 * call. When the list is used up, the run goes on for secondsAfter_ and then ends.
 */
#include "app/ScriptRunner.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace curbside {

namespace {

std::string Where(const ScriptAction& a) { return "script line " + std::to_string(a.line) + ": "; }

// True while a usable button with this operation exists but has not started yet, which tells a
// press that is too early from one that cannot work.
bool ButtonSettingUp(Engine& engine, const std::string& operation) {
  for (const Button* button : engine.eventSystem().FindButtons(operation))
    if (button->Interactable && button->IsActiveAndEnabled() && !button->HasStarted()) return true;
  return false;
}

}  // namespace

bool ScriptRunner::BeforeFrame(Engine& engine, ScriptTargets& targets) {
  if (quit_) return false;
  // Comes before the holds below, so a pointer pressed last frame goes up now even if the script
  // is waiting.
  pointer_.ReleaseIfPressed(engine.input());
  const double now = engine.time().PreciseUnscaledTime();
  // The tiny margin absorbs rounding in summed frame times, which could otherwise cost the wait
  // one more frame. A negative deadline means no wait is pending.
  if (waitUntil_ >= 0 && now + 1e-9 < waitUntil_) return true;
  waitUntil_ = -1;
  if (settleUntil_ >= 0) {
    // As the bot: three quiet frames in a row.
    quietFrames_ = targets.BoardQuiet() ? quietFrames_ + 1 : 0;
    // One restless frame sets the count back to zero. Once settleUntil_ passes, the script goes on
    // even if the board never came to rest.
    if (quietFrames_ < 3 && now < settleUntil_) return true;
    settleUntil_ = -1;
  }
  if (framesLeft_ > 0) {
    --framesLeft_;
    return true;
  }
  while (next_ < actions_.size()) {
    // next_ moves on before the action runs, so Press can step it back to have the same action
    // again next frame.
    const ScriptAction& action = actions_[next_++];
    if (!Execute(action, engine, targets)) return true;  // the action takes this frame
    if (quit_) return false;
  }
  // Set once, on the first call that finds the script used up: with secondsAfter_ 2 and now 5, the
  // run ends at 7.
  if (!endTime_) endTime_ = now + secondsAfter_;
  return now + 1e-9 < *endTime_;
}

// Returns true when the next action may run in this same frame.
bool ScriptRunner::Execute(const ScriptAction& action, Engine& engine, ScriptTargets& targets) {
  const double now = engine.time().PreciseUnscaledTime();
  switch (action.kind) {
    case ScriptAction::Kind::Wait:
      waitUntil_ = now + action.number;
      return false;
    case ScriptAction::Kind::Frames:
      // The current frame counts as the first. "frames 3" leaves 2, so two more calls hold and the
      // one after them moves on; "frames 0" leaves -1, which holds nothing, and uses no frame.
      framesLeft_ = static_cast<long>(action.number) - 1;
      return action.number <= 0;
    case ScriptAction::Kind::Press:
      if (targets.PressButton(action.text)) return false;
      // A screen made this frame takes presses from the next one on; the press waits for it.
      if (ButtonSettingUp(engine, action.text)) {
        // Retried each frame while the button is setting up; if it goes away instead, the warning
        // below ends the attempt.
        --next_;
        return false;
      }
      Debug::LogWarning(Where(action) + "press " + action.text + ": not available");
      return false;
    case ScriptAction::Kind::Tap:
      if (auto point = targets.ScreenPointOfCell(action.x, action.y)) {
        pointer_.Press(engine.input(), *point);
      } else {
        Debug::LogWarning(Where(action) + "tap " + std::to_string(action.x) + " " + std::to_string(action.y) +
                          ": no stack at that cell");
      }
      // A tap that finds no stack still uses its frame.
      return false;
    case ScriptAction::Kind::TapScreen:
      pointer_.Press(engine.input(), {action.px, action.py});
      return false;
    case ScriptAction::Kind::Key:
      engine.input().QueueKey(Key::Escape, true);
      return false;
    case ScriptAction::Kind::Screenshot:
      if (!targets.Screenshot(action.text))
        Debug::LogWarning(Where(action) + "screenshot: not available in headless mode");
      return true;
    case ScriptAction::Kind::Rotate:
      if (!targets.RotateDevice()) Debug::LogWarning(Where(action) + "rotate: no device to turn");
      return false;
    case ScriptAction::Kind::Settle:
      settleUntil_ = now + ScriptAction::kSettleSeconds;
      quietFrames_ = 0;
      return false;
    case ScriptAction::Kind::Quit:
      quit_ = true;
      // Returns true so that BeforeFrame's loop reaches its quit_ check at once and no further
      // frame runs.
      return true;
  }
  return true;
}

}  // namespace curbside
