#include "presentation/AnalyticsManager.h"

#include <fmt/format.h>

#include "framework/MessageBusStatic.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace curbside {

Ref<AnalyticsManager> AnalyticsManager::_instance;

void AnalyticsManager::Describe(FieldTable<AnalyticsManager>&) {}

AnalyticsManager* AnalyticsManager::Instance() { return _instance.Get(); }

std::string AnalyticsManager::LevelLabel(std::int32_t level) {
  // Widened first: the last saved level still gets its successor. Four digits after the sign
  // of a negative one too, as for any other.
  const std::int64_t shown = static_cast<std::int64_t>(level) + 1;
  return shown < 0 ? fmt::format("LEVEL_-{:04d}", -shown) : fmt::format("LEVEL_{:04d}", shown);
}

void AnalyticsManager::OnCreated() {
  // The scene that made the kept manager makes another one at every reload; that one must not
  // report a second time.
  AnalyticsManager* registered = Instance();
  if (registered && registered != this && !registered->IsDestroyRequested()) {
    scene().Destroy(this);
    return;
  }
  _instance = this;

  MessageBus& bus = MessageBusStatic::Bus();
  bus.Bind<GameEvents::Start>(this, &AnalyticsManager::OnStart);
  bus.Bind<GameEvents::Completed>(this, &AnalyticsManager::OnComplete);
  bus.Bind<GameEvents::Failed>(this, &AnalyticsManager::OnFailure);
  bus.Bind<GameEvents::Restart>(this, &AnalyticsManager::OnRestart);
  _bound = true;
  engine().scenes().DontDestroyOnLoad(&gameObject());
}

void AnalyticsManager::OnDestroyed() {
  if (Instance() == this) _instance = nullptr;
  if (!_bound) return;
  MessageBus& bus = MessageBusStatic::Bus();
  bus.UnBind<GameEvents::Start>(this, &AnalyticsManager::OnStart);
  bus.UnBind<GameEvents::Completed>(this, &AnalyticsManager::OnComplete);
  bus.UnBind<GameEvents::Failed>(this, &AnalyticsManager::OnFailure);
  bus.UnBind<GameEvents::Restart>(this, &AnalyticsManager::OnRestart);
}

void AnalyticsManager::OnStart(GameEvents::Start e) { engine().analytics().GameStarted(LevelLabel(e.Level)); }

void AnalyticsManager::OnComplete(GameEvents::Completed e) {
  engine().analytics().GameFinished(true, static_cast<float>(e.Score), LevelLabel(e.Level));
}

void AnalyticsManager::OnFailure(GameEvents::Failed e) {
  engine().analytics().GameFinished(false, 0.0f, LevelLabel(e.Level));
}

// A restart is reported by the attempt it starts, not by itself.
void AnalyticsManager::OnRestart(GameEvents::Restart) {}

}  // namespace curbside
