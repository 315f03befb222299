#include "device/AndroidQualitySettings.h"

#include "device/FrameRateHandler.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

void AndroidQualitySettings::Describe(FieldTable<AndroidQualitySettings>& t) {
  t.Field("LowQualityFPSThreshold", &AndroidQualitySettings::LowQualityFPSThreshold)
      .Field("QualityCheckFrameCount", &AndroidQualitySettings::QualityCheckFrameCount)
      .Field("MaxSecondsToCheck", &AndroidQualitySettings::MaxSecondsToCheck)
      .Field("DefaultQualityLevel", &AndroidQualitySettings::DefaultQualityLevel);
}

void AndroidQualitySettings::OnStart() {
  _fr = engine().scenes().FindObjectOfType<FrameRateHandler>();
  if (!_fr) Debug::LogError("AndroidQualitySettings: no FrameRateHandler in the scene; the frame rate is left alone", this);
  QualitySettings& quality = engine().quality();
  // A level the player pinned for the run stands: nothing saved is read and nothing is watched.
  const std::int32_t stored =
      quality.IsPinned() ? quality.Level() : SettingsStore::Active().GetInt(kQualityLevelKey, QualitySettings::kDefaultLevel);
  quality.SetLevel(stored);
  // Compared as applied: a stored level below the lowest one is the lowest, with its frame rate.
  if (quality.Level() == QualitySettings::kLowestLevel) {
    _lowQualityActivated = true;
    if (FrameRateHandler* fr = _fr.Get()) fr->SetLowQuality();
  }
  if (!quality.IsPinned()) Invoke([this] { ActivateCheck(); }, kCheckDelaySeconds);
}

void AndroidQualitySettings::ActivateCheck() {
  if (_lowQualityActivated) return;
  Debug::Log("Check android quality");
  _checkActivated = true;
}

void AndroidQualitySettings::OnTick() {
  if (!_checkActivated || _lowQualityActivated) return;
  // Time is up: this tick still counts, the next one does not.
  _elapsed += time().DeltaTime();
  if (_elapsed > MaxSecondsToCheck) _checkActivated = false;

  const float frameSeconds = engine().quality().DeviceSmoothFrameSeconds(time().SmoothDeltaTime(), time().TimeScale());
  ScoreFrame(1.0f / frameSeconds);
  if (_lowFPSFrames > QualityCheckFrameCount) SwitchToLowQuality();
}

void AndroidQualitySettings::ScoreFrame(float framesPerSecond) {
  if (framesPerSecond < LowQualityFPSThreshold) {
    ++_lowFPSFrames;
  } else if (_lowFPSFrames >= 1) {
    // May go down to -2; below 1 a fast frame no longer lowers it.
    _lowFPSFrames -= 3;
  }
}

void AndroidQualitySettings::SwitchToLowQuality() {
  engine().quality().SetLevel(QualitySettings::kLowestLevel);
  SettingsStore& store = SettingsStore::Active();
  store.SetInt(kQualityLevelKey, QualitySettings::kLowestLevel);
  store.Save();
  _lowQualityActivated = true;
  if (FrameRateHandler* fr = _fr.Get()) fr->SetLowQuality();
}

}  // namespace curbside
