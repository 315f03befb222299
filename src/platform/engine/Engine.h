#pragma once
#include <functional>
#include <memory>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/haptics/HapticsBackend.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/navigation/SceneNavigation.h"
#include "platform/physics/ScenePhysics.h"
#include "platform/quality/QualitySettings.h"
#include "platform/screen/Screen.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"

namespace curbside {

// The engine: clock, input, scenes, routines, tweens and the data registries, driven one frame
// at a time in the order documented in Scene.h. The application owns it and plugs in the back
// ends (window, audio, haptics) around it.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One frame of `unscaledDelta` seconds.
  void Frame(double unscaledDelta);

  Time& time() { return time_; }
  Input& input() { return input_; }
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return tweens_; }
  SceneManager& scenes() { return scenes_; }
  ScenePhysics& physics() { return physics_; }
  SceneNavigation& navigation() { return navigation_; }
  Screen& screen() { return screen_; }
  QualitySettings& quality() { return quality_; }
  EventSystem& eventSystem() { return eventSystem_; }
  ComponentRegistry& Registry() { return registry_; }
  TemplateLibrary& Templates() { return templates_; }

  // Back ends; headless recording ones until the application installs real ones.
  HapticsBackend& haptics() { return *haptics_; }
  AudioSystem& audio() { return *audio_; }
  AnalyticsSdk& analytics() { return *analytics_; }
  void SetHaptics(std::unique_ptr<HapticsBackend> haptics) { haptics_ = std::move(haptics); }
  void SetAudio(std::unique_ptr<AudioSystem> audio) { audio_ = std::move(audio); }
  void SetAnalytics(std::unique_ptr<AnalyticsSdk> analytics) { analytics_ = std::move(analytics); }

  // Asks the application to end after this frame.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Called at the end of stage 8 (the windowed back end draws here).
  void SetDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
  // Called at stage 1, before input is turned into this frame's state (back ends pump events).
  void SetInputHook(std::function<void()> pump) { pumpInput_ = std::move(pump); }

 private:
  std::unique_ptr<HapticsBackend> haptics_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<AnalyticsSdk> analytics_;
  Time time_;
  ScenePhysics physics_;
  SceneNavigation navigation_;
  Screen screen_;
  QualitySettings quality_;
  Input input_;
  ComponentRegistry registry_;
  TemplateLibrary templates_{registry_};
  RoutineScheduler routines_{time_};
  TweenManager tweens_{time_};
  SceneManager scenes_{*this};
  EventSystem eventSystem_{scenes_, input_};
  std::function<void()> draw_;
  std::function<void()> pumpInput_;
  bool quitRequested_ = false;
};

}  // namespace curbside
