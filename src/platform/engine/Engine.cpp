#include "platform/engine/Engine.h"

#include "platform/analytics/RecordingAnalyticsSdk.h"
#include "platform/audio/EffectClips.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/haptics/HeadlessHaptics.h"

namespace curbside {

Engine::Engine()
    : haptics_(std::make_unique<HeadlessHaptics>()),
      audio_(std::make_unique<AudioSystem>(std::make_unique<HeadlessAudioBackend>())),
      analytics_(std::make_unique<RecordingAnalyticsSdk>()) {
  EffectClips::AddTo(*audio_);
}

Engine::~Engine() {
  // Components stop their routines as they die; unload while the scheduler still exists.
  scenes_.UnloadAll();
  routines_.Clear();
  tweens_.Clear();
}

void Engine::Frame(double unscaledDelta) {
  time_.BeginFrame(unscaledDelta);
  // 1. input
  if (pumpInput_) pumpInput_();
  input_.BeginFrame();
  // 2. scene loads asked for in an earlier frame
  scenes_.ApplyPendingLoads();
  // 3. before-first-tick hooks
  scenes_.RunPendingStarts();
  // 4. ticks
  eventSystem_.Update();  // pointer clicks on the interface, before any component tick
  scenes_.Tick();
  // 5. routines, then delayed calls
  routines_.Step();
  // 6. tweens, then navigation agents (scaled time)
  tweens_.Step();
  navigation_.Step(time_.DeltaTime());
  // 7. late ticks
  scenes_.LateTick();
  // 8. deferred destroys, then drawing
  scenes_.FlushDestroys();
  haptics_->Update(time_.UnscaledDeltaTime());
  audio_->Update(time_.UnscaledDeltaTime());
  if (draw_) draw_();
}

}  // namespace curbside
