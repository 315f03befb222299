#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/FieldTable.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace curbside {

// The scene's one sound-effect player: one audio source, five clips, a minimum interval per clip
// name, and an on/off switch that works through the mixer's "FXVolume" (dB). The first manager
// created registers itself as Instance and stays; a second one removes itself.
class SoundManager : public Component {
 public:
  static constexpr float MinPlayInterval = 0.1f;  // s of level time between two starts of one clip name
  static constexpr float OnVolumeDb = 0.0f;
  static constexpr float OffVolumeDb = AudioMixer::SilenceDb;  // -80 dB
  static constexpr float FadeOutSeconds = 0.5f;
  static constexpr float FadeOutVolume = 0.3f;  // linear gain
  static constexpr float CountTickPitchStep = 0.06f;  // pitch added per counted step, about a semitone
  static constexpr float CountTickPitchMax = 2.0f;

  Ref<AudioSource> Audio;  // plays every effect; the source on this object when the data sets none
  AudioClipRef ItemPickUp;
  AudioClipRef ItemDrop;  // the bus plays it through its own source
  AudioClipRef MatchMade;
  AudioClipRef VictorySound;
  AudioClipRef FailureSound;
  AudioClipRef RefusedSound;  // a tap the board refuses
  AudioClipRef HornSound;     // a full bus pulling away
  AudioClipRef CountTickSound;  // one step of a count on the completion panel
  AudioClipRef ChimeSound;      // the count has finished
  bool DISABLE = false;  // keeps effects off whatever the saved setting says

  static void Describe(FieldTable<SoundManager>& t);

  // The registered manager; null when none is alive. Not owned.
  static SoundManager* Instance();

  bool IsDisabled() const { return _disabled; }
  // Effects on ("FXVolume" 0 dB) or off (-80 dB); DISABLE keeps them off. Ends a fade under way.
  void EnableDisable(bool enabled);

  // Starts the clip once on Audio unless a clip of the same name started less than
  // MinPlayInterval ago. False when refused, or when Audio or the clip is missing (silently).
  // Effects switched off do not refuse: the mixer silences them.
  bool PlaySound(const AudioClipRef& clip);
  bool PlaySound(const AudioClip* clip);  // null: no clip

  // The moments; each plays on Instance, whichever manager it is called on.
  void PlayItemPickUpSound();
  void PlayItemDropSound();
  void PlayMatchSound();
  static void PlayVictorySound();  // nothing without a manager
  static void PlayFailureSound();  // nothing without a manager
  void PlayRefusedSound();
  void PlayHornSound();
  // The tick of count step `step` (0 for the first), a step higher each time up to
  // CountTickPitchMax; the source's own pitch is kept for every other effect.
  static void PlayCountTick(std::int32_t step);  // nothing without a manager
  static void PlayChimeSound();  // nothing without a manager

  // Fades "FXVolume" to FadeOutVolume over FadeOutSeconds; nothing without Audio or while off.
  void FadeOut();
  // Fades one mixer parameter (dB) linearly in gain to targetVolume (linear, clamped to
  // 0.0001..1) over duration seconds of scaled frame time; the first step runs at once.
  // audioMixer must outlive the routine (the engine's mixer outlives every scene).
  Routine StartFade(AudioMixer& audioMixer, std::string exposedParam, float duration, float targetVolume);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  AudioMixer& Mixer() const;
  void ApplyVolume();

  static Ref<SoundManager> _instance;

  std::map<std::string, float> _lastPlayTime;  // clip name -> level time (s) of its last start
  bool _disabled = false;
};

}  // namespace curbside
