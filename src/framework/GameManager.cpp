#include "framework/GameManager.h"

#include "framework/MessageBusStatic.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

namespace {
// Level scripts animate many passengers and counters at once; room for all without regrowth.
constexpr int kTweenCapacity = 1024;
}  // namespace

void GameManager::Describe(FieldTable<GameManager>& t) { t.Field("WinConfettis", &GameManager::WinConfettis); }

void GameManager::OnCreated() {
  MessageBus& bus = MessageBusStatic::Bus();
  bus.Bind<GameEvents::Continue>(this, &GameManager::OnContinue);
  bus.Bind<GameEvents::Restart>(this, &GameManager::OnRestart);
  bus.Bind<GameEvents::Start>(this, &GameManager::OnGameStart);
  bus.Bind<GameEvents::Failed>(this, &GameManager::OnFailure);
  bus.Bind<GameEvents::Completed>(this, &GameManager::OnComplete);
  engine().haptics().Initialise();
  // Tweens to the current value, on hidden targets or of zero length are normal here: no warnings.
  engine().tweens().Configure(TweenSettings{kTweenCapacity, false, false, false});
}

void GameManager::OnDestroyed() {
  MessageBus& bus = MessageBusStatic::Bus();
  bus.UnBind<GameEvents::Continue>(this, &GameManager::OnContinue);
  bus.UnBind<GameEvents::Restart>(this, &GameManager::OnRestart);
  bus.UnBind<GameEvents::Start>(this, &GameManager::OnGameStart);
  bus.UnBind<GameEvents::Failed>(this, &GameManager::OnFailure);
  bus.UnBind<GameEvents::Completed>(this, &GameManager::OnComplete);
  engine().haptics().Release();
}

void GameManager::OnTick() {
  // Escape on desktop is the device's back key.
  if (engine().input().GetKey(Key::Escape)) engine().Quit();
}

void GameManager::OnGameStart(GameEvents::Start) { _state = GameStateEnum::Playing; }

void GameManager::OnFailure(GameEvents::Failed) { _state = GameStateEnum::Menu; }

void GameManager::OnComplete(GameEvents::Completed) { _state = GameStateEnum::Menu; }

// The next level and a retry are both a fresh scene: the loader picks the level from the save.
void GameManager::OnContinue(GameEvents::Continue) { engine().scenes().RequestReload(); }

void GameManager::OnRestart(GameEvents::Restart) { engine().scenes().RequestReload(); }

void GameManager::AndroidVibrate() { engine().haptics().DefaultVibration(); }

}  // namespace curbside
