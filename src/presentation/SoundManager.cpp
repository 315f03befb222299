#include "presentation/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClipRefCodec.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace curbside {

namespace {

// Level time is a float summed from frame steps; without this, a request exactly one interval
// later can land a rounding step short and be refused.
constexpr float kTimeEpsilon = 1e-5f;
constexpr float kMinFadeGain = 0.0001f;  // -80 dB: a fade to 0 ends there, not at minus infinity

}  // namespace

Ref<SoundManager> SoundManager::_instance;

void SoundManager::Describe(FieldTable<SoundManager>& t) {
  t.Field("Audio", &SoundManager::Audio)
      .Field("ItemPickUp", &SoundManager::ItemPickUp)
      .Field("ItemDrop", &SoundManager::ItemDrop)
      .Field("MatchMade", &SoundManager::MatchMade)
      .Field("VictorySound", &SoundManager::VictorySound)
      .Field("FailureSound", &SoundManager::FailureSound)
      .Field("RefusedSound", &SoundManager::RefusedSound)
      .Field("HornSound", &SoundManager::HornSound)
      .Field("CountTickSound", &SoundManager::CountTickSound)
      .Field("ChimeSound", &SoundManager::ChimeSound)
      .Field("DISABLE", &SoundManager::DISABLE);
}

SoundManager* SoundManager::Instance() { return _instance.Get(); }

void SoundManager::OnCreated() {
  // The registered manager stays; a newcomer removes itself.
  SoundManager* registered = Instance();
  if (registered && registered != this && !registered->IsDestroyRequested()) {
    scene().Destroy(this);
    return;
  }
  _instance = this;

  if (!Audio) Audio = gameObject().GetComponent<AudioSource>();
  if (DISABLE) {
    _disabled = true;
    ApplyVolume();
  }
}

void SoundManager::OnDestroyed() {
  if (Instance() == this) _instance = nullptr;
}

AudioMixer& SoundManager::Mixer() const { return engine().audio().Mixer(); }

void SoundManager::ApplyVolume() {
  Mixer().SetFloat(AudioMixer::FxVolume, _disabled ? OffVolumeDb : OnVolumeDb);
}

void SoundManager::EnableDisable(bool enabled) {
  // A fade under way would overwrite the switch on its next step; the switch wins.
  StopAllRoutines();
  _disabled = !enabled || DISABLE;
  ApplyVolume();
}

bool SoundManager::PlaySound(const AudioClipRef& clip) {
  auto resolved = clip.Resolve(engine().audio());
  return PlaySound(resolved.get());
}

bool SoundManager::PlaySound(const AudioClip* clip) {
  AudioSource* source = Audio.Get();
  if (!source || !clip) return false;

  // Keyed by name: two clips that share a name share one interval.
  const std::string& key = clip->Name();
  const float now = time().TimeSinceLevelLoad();
  auto last = _lastPlayTime.find(key);
  if (last != _lastPlayTime.end() && now + kTimeEpsilon < last->second + MinPlayInterval) return false;

  _lastPlayTime[key] = now;
  source->PlayOneShot(*clip);
  return true;
}

void SoundManager::PlayItemPickUpSound() {
  if (SoundManager* manager = Instance()) manager->PlaySound(manager->ItemPickUp);
}

void SoundManager::PlayItemDropSound() {
  if (SoundManager* manager = Instance()) manager->PlaySound(manager->ItemDrop);
}

void SoundManager::PlayRefusedSound() {
  if (SoundManager* manager = Instance()) manager->PlaySound(manager->RefusedSound);
}

void SoundManager::PlayHornSound() {
  if (SoundManager* manager = Instance()) manager->PlaySound(manager->HornSound);
}

void SoundManager::PlayCountTick(std::int32_t step) {
  SoundManager* manager = Instance();
  AudioSource* source = manager ? manager->Audio.Get() : nullptr;
  if (!source) return;
  const float kept = source->Pitch;
  source->Pitch = std::min(CountTickPitchMax, kept * (1.0f + CountTickPitchStep * static_cast<float>(std::max(step, 0))));
  manager->PlaySound(manager->CountTickSound);
  source->Pitch = kept;
}

void SoundManager::PlayChimeSound() {
  if (SoundManager* manager = Instance()) manager->PlaySound(manager->ChimeSound);
}

void SoundManager::PlayMatchSound() {
  if (SoundManager* manager = Instance()) manager->PlaySound(manager->MatchMade);
}

void SoundManager::PlayVictorySound() {
  if (SoundManager* manager = Instance()) manager->PlaySound(manager->VictorySound);
}

void SoundManager::PlayFailureSound() {
  if (SoundManager* manager = Instance()) manager->PlaySound(manager->FailureSound);
}

void SoundManager::FadeOut() {
  if (!Audio || _disabled) return;
  StartRoutine(StartFade(Mixer(), std::string(AudioMixer::FxVolume), FadeOutSeconds, FadeOutVolume));
}

Routine SoundManager::StartFade(AudioMixer& audioMixer, std::string exposedParam, float duration,
                                float targetVolume) {
  // Start from wherever the parameter is now.
  float startDb = 0.0f;
  if (!audioMixer.GetFloat(exposedParam, startDb)) co_return;
  const float startGain = AudioMixer::DbToGain(startDb);
  const float target = std::clamp(targetVolume, kMinFadeGain, 1.0f);

  // One step per frame, linear in gain, on scaled time: a paused game holds the fade.
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += time().DeltaTime();
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    audioMixer.SetFloat(exposedParam, 20.0f * std::log10(std::lerp(startGain, target, t)));
    co_await NextFrame{};
  }
}

}  // namespace curbside
