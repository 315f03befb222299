#pragma once
#include "framework/GameEvents.h"
#include "framework/GameStateEnum.h"
#include "platform/data/FieldTable.h"
#include "platform/scene/Component.h"

namespace curbside {

// Keeps the coarse game state, reloads the scene when the player continues or restarts, and
// quits on the back key. Owns the haptics library's lifetime and the tween library's settings.
class GameManager : public Component {
 public:
  Ref<GameObject> WinConfettis;  // celebration effect; the completion screen switches it on

  static void Describe(FieldTable<GameManager>& t);

  GameStateEnum GetState() const { return _state; }

  // Bus handlers, bound while the manager exists.
  void OnGameStart(GameEvents::Start e);
  void OnFailure(GameEvents::Failed e);
  void OnComplete(GameEvents::Completed e);
  // Both reload the active scene at the start of the next frame; they return at once.
  void OnContinue(GameEvents::Continue e);
  void OnRestart(GameEvents::Restart e);

  // The device's default vibration (a button callback).
  void AndroidVibrate();

 protected:
  void OnCreated() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  GameStateEnum _state = GameStateEnum::Menu;
};

}  // namespace curbside
