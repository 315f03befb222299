#pragma once
#include "framework/GameEvents.h"
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

// Once the level is won the stop stays empty: the last bus is seen driving off, and a bus
// that the stop sends after the win (it still comes, and still draws its colour) is not drawn,
// nor are passengers who board it. Presentation only: the bus drives, boards and leaves as ever.
class WonLevelBusHider : public Component {
 public:
  static void Describe(FieldTable<WonLevelBusHider>& t);

  bool Won() const { return _won; }

 protected:
  void OnCreated() override;
  void OnLateTick() override;
  void OnDestroyed() override;

 private:
  void OnCompleted(GameEvents::Completed e);

  bool _won = false;
};

}  // namespace curbside
