#pragma once
#include <string>

#include "framework/GameEvents.h"
#include "platform/data/FieldTable.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace curbside {

class Text;

// The screens of one level attempt: start, gameplay, completion, failure and settings. Turns the
// start, continue and restart buttons into Start, Continue and Restart, runs the timed completion
// and failure sequences, and holds the sound and haptics toggles. It is the only writer of the
// saved records: Progression when a level ends, GeneralSettings when a toggle is pressed.
//
// Expects to be created afresh for every attempt (the scene reloads on Continue and Restart):
// the screens are reset and the level label is written only then. Buttons below this object are
// wired by their Operation when it is created (see the end of this header).
class UIHandler : public Component {
 public:
  static constexpr float kCompleteHapticsLevel = 0.075f;  // haptics output level once a level is won
  static constexpr float kConfettiDelay = 0.1f;           // s, scaled
  static constexpr float kCompleteScreenDelay = 0.6f;     // s after the confetti, scaled
  static constexpr float kFailScreenDelay = 0.7f;         // s before LevelFailScreenDelay, scaled
  static constexpr float kRestartButtonDelay = 0.5f;      // s after the failure screen, scaled
  static constexpr int kWinStreakFromLevel = 20;          // saved CurrentLevel from which wins count
  static constexpr float kTallScreenRatio = 2.0f;         // pixel height / width; taller screens...
  static constexpr float kTallScreenRaise = 41.0f;        // ...raise the top panel this far (world units)
  static constexpr float kTopPanelDrop = 20.0f;           // world units, on every screen

  Ref<GameObject> StartScreen;      // required
  Ref<GameObject> FailureScreen;    // required
  Ref<GameObject> RestartButton;    // required; shown kRestartButtonDelay after the failure screen
  Ref<GameObject> CompleteScreen;   // required
  Ref<GameObject> CompleteBanner;   // needed by the completion sequence
  Ref<GameObject> CompletePanel;    // needed by the completion sequence
  Ref<GameObject> GamePlayScreen;   // required
  Ref<GameObject> SettingsScreen;   // optional: without it the settings button does nothing
  Ref<GameObject> HapticsToggle;    // has a descendant "Cross", shown while haptics are off
  Ref<GameObject> SoundsToggle;     // has a descendant "Cross", shown while sounds are off
  Ref<GameObject> SymbolsToggle;    // optional; has a descendant "Cross", shown while colour symbols are off
  Ref<GameObject> HardLevelBanner;  // optional; hidden when created
  Ref<GameObject> TopPanel;         // required
  // Optional: an invisible cover shown from the win until the reload, so a tap between the win
  // and the completion screen reaches nothing on the board.
  Ref<GameObject> TapShield;
  Ref<Text> LevelTxt;
  bool AutoStart = false;             // start without waiting for the start button
  float LevelFailScreenDelay = 0.2f;  // s, scaled; extra wait before the failure screen

  static void Describe(FieldTable<UIHandler>& t);

  // Button operations.
  // Sends Start with the saved CurrentLevel, once per handler; later calls do nothing.
  void OnStartClicked();
  void OnContinueClicked();
  // Sends Restart with the saved CurrentLevel.
  void OnRestartClicked();
  void OnFastForwardClicked();
  void OpenCompletePanel();
  // Opens the settings screen and stops scaled time (time scale 0), or closes it and restores 1.
  void OnSettingsClicked();
  // Flip the saved flag, save it, and apply it to the manager and the toggle's "Cross".
  void OnToggleHaptics();
  void OnToggleSounds();
  // Flips ColorSymbolSetting (saved at once) and its toggle's "Cross".
  void OnToggleSymbols();

  // Bus handlers, bound from before the first tick until destroyed.
  void OnStart(GameEvents::Start e);
  void OnFailure(GameEvents::Failed e);
  void OnComplete(GameEvents::Completed e);

  bool IsStarted() const { return _started; }

  // `parent` itself, then its descendants depth first, inactive ones included: the first object
  // named exactly `name`, or null. Null parent gives null.
  static GameObject* FindObject(GameObject* parent, const std::string& name);
  // Writes " on" or " off" after the name on a settings toggle's caption.
  static void ShowState(GameObject* toggle, bool on);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void ResetScreens();
  void WireButtons();
  void ShowLevelNumber();
  void PlaceTopPanel();
  void ApplySettings();
  void OnHapticsToggled(bool disabled);
  void OnSoundToggled(bool toggle);
  void OnSymbolsToggled(bool on);
  Routine Fail();
  Routine ShowCompleteScreen();

  bool _started = false;
  bool _failing = false;  // the failure sequence runs or has run
  // This handler stopped the clock for its settings screen and owes it a restart.
  bool _pausedBySettings = false;
};

// Button wiring: a Button below this object with one of these operations runs the operation
// when pressed (by the pointer or by the script's `press`):
//   start -> OnStartClicked          continue -> OnContinueClicked    restart -> OnRestartClicked
//   settings, close-settings -> OnSettingsClicked                     fast-forward -> OnFastForwardClicked
//   toggle-sounds -> OnToggleSounds  toggle-haptics -> OnToggleHaptics
//   toggle-symbols -> OnToggleSymbols
// The settings screen's close button uses close-settings; it is only reachable while the screen
// is open, so it always closes it.

}  // namespace curbside
