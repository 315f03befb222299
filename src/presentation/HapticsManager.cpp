#include "presentation/HapticsManager.h"

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/HapticsBackend.h"
#include "platform/scene/Scene.h"

namespace curbside {

Ref<HapticsManager> HapticsManager::_instance;

void HapticsManager::Describe(FieldTable<HapticsManager>& t) {
  t.Field("HapticsEnabled", &HapticsManager::HapticsEnabled).Field("DISABLE", &HapticsManager::DISABLE);
}

HapticsManager* HapticsManager::Instance() { return _instance.Get(); }

HapticsBackend& HapticsManager::Library() const { return engine().haptics(); }

void HapticsManager::OnCreated() {
  // The registered manager stays; a newcomer removes itself.
  HapticsManager* registered = Instance();
  if (registered && registered != this && !registered->IsDestroyRequested()) {
    scene().Destroy(this);
    return;
  }
  _instance = this;
}

void HapticsManager::OnStart() {
  ReportCapabilities();
  Library().SetEnabled(HapticsEnabled);
  if (DISABLE) {
    HapticsEnabled = false;
    Library().SetEnabled(false);
  }
}

void HapticsManager::OnDestroyed() {
  if (Instance() == this) _instance = nullptr;
}

void HapticsManager::ReportCapabilities() {
  // A device the library cannot fully serve is only reported; presets are still requested and
  // the library plays what it can.
  try {
    HapticsBackend& library = Library();
    if (!library.IsVersionSupported()) {
      Debug::Log("Haptics: not supported on this device");
    } else if (!library.MeetsAdvancedRequirements()) {
      Debug::Log("Haptics: Advanced features not supported on this device");
      library.SetFallbackPreset(HapticPreset::Selection);
    }
  } catch (...) {
    // A device query that fails must not stop the manager from starting.
  }
}

void HapticsManager::EnableDisableHaptics(bool enable) {
  HapticsEnabled = enable && !DISABLE;
  Library().SetEnabled(HapticsEnabled);
}

void HapticsManager::PlayHapticPreset(HapticPreset preset) {
  if (HapticsEnabled) Library().Play(preset);
}

void HapticsManager::PlayOnInstance(HapticPreset preset) {
  if (HapticsManager* manager = Instance()) manager->PlayHapticPreset(preset);
}

void HapticsManager::OnFingerDown() { PlayOnInstance(HapticPreset::Selection); }
void HapticsManager::OnItemPickUp() { PlayOnInstance(HapticPreset::LightImpact); }
void HapticsManager::OnItemDrop() { PlayOnInstance(HapticPreset::LightImpact); }
void HapticsManager::OnPickUpFailed() { PlayOnInstance(HapticPreset::HeavyImpact); }
void HapticsManager::OnMatchDestroy() { PlayOnInstance(HapticPreset::HeavyImpact); }
void HapticsManager::OnVictory() { PlayOnInstance(HapticPreset::Success); }
void HapticsManager::OnFailure() { PlayOnInstance(HapticPreset::Failure); }

int HapticsManager::DelayMilliseconds(float delay) {
  if (!(delay > 0.0f)) return 0;
  // Float arithmetic on purpose: 0.009 s gives 9 ms, where the exact double product would give 8.
  const float ms = std::trunc(delay * 1000.0f);
  return ms >= static_cast<float>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                    : static_cast<int>(ms);
}

void HapticsManager::ActivatePresetWithDelay(HapticPreset preset, float delay) {
  HapticsManager* manager = Instance();
  if (!manager) return;
  // Ownerless: the wait outlives a deactivated manager and asks for Instance again when it ends.
  manager->engine().routines().Start(nullptr, PlayAfter(preset, DelayMilliseconds(delay)));
}

Routine HapticsManager::PlayAfter(HapticPreset preset, int milliseconds) {
  co_await WaitRealSeconds{static_cast<float>(milliseconds) / 1000.0f};
  PlayOnInstance(preset);
}

}  // namespace curbside
