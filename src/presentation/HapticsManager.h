#pragma once
#include "platform/data/FieldTable.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace curbside {

class HapticsBackend;

// Maps the game's feedback moments to the haptics library's presets and switches haptics on or
// off. A preset plays only while both gates are open: HapticsEnabled here and the library's own
// enabled flag. The first manager created registers itself as Instance and stays; a second one
// removes itself. The library is initialised and released by the game manager, not here.
class HapticsManager : public Component {
 public:
  bool HapticsEnabled = true;  // this manager asks the library for presets
  bool DISABLE = false;        // keeps haptics off whatever the saved setting says

  static void Describe(FieldTable<HapticsManager>& t);

  // The registered manager; null when none is alive. Not owned.
  static HapticsManager* Instance();

  // Sets HapticsEnabled and the library's enabled flag to `enable`; DISABLE keeps both off.
  void EnableDisableHaptics(bool enable);
  // Asks the library for `preset` while HapticsEnabled; otherwise nothing.
  void PlayHapticPreset(HapticPreset preset);

  // The moments; each plays its preset on Instance, and does nothing without a manager.
  static void OnFingerDown();    // Selection: a passenger sits down in the bus
  static void OnItemPickUp();    // LightImpact: a passenger stands in the bus
  static void OnItemDrop();      // LightImpact: a tapped stack is picked
  static void OnPickUpFailed();  // HeavyImpact: a tap is refused
  static void OnMatchDestroy();  // HeavyImpact: a full bus drives away
  static void OnVictory();       // Success
  static void OnFailure();       // Failure

  // Plays `preset` on Instance after `delay` seconds of real time, truncated to whole
  // milliseconds: it runs on while the game is paused. Nothing without a manager.
  static void ActivatePresetWithDelay(HapticPreset preset, float delay);
  // `delay` (s) as the whole milliseconds the wait lasts; 0 for a negative or NaN delay.
  static int DelayMilliseconds(float delay);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  HapticsBackend& Library() const;
  void ReportCapabilities();
  static void PlayOnInstance(HapticPreset preset);
  static Routine PlayAfter(HapticPreset preset, int milliseconds);

  static Ref<HapticsManager> _instance;
};

}  // namespace curbside
