#pragma once
#include <cstdint>
#include <string>

#include "framework/GameEvents.h"
#include "platform/data/FieldTable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace curbside {

// Forwards the start and the end of every level attempt to the publisher's analytics service
// (engine().analytics()). It lives for the whole run: its object is kept across scene loads, and
// since every live manager reports, a manager created while one is registered removes itself. The
// kept manager's object must be a root object, as only whole hierarchies are kept.
class AnalyticsManager : public Component {
 public:
  static void Describe(FieldTable<AnalyticsManager>& t);

  // The registered manager; null when none is alive. Not owned.
  static AnalyticsManager* Instance();

  // "LEVEL_" and the 1-based level, at least four digits: 0 -> LEVEL_0001, 12344 -> LEVEL_12345.
  // level: the 0-based saved level an event carries.
  static std::string LevelLabel(std::int32_t level);

  // Bus handlers, bound while the manager exists.
  void OnStart(GameEvents::Start e);
  void OnComplete(GameEvents::Completed e);
  void OnFailure(GameEvents::Failed e);
  void OnRestart(GameEvents::Restart e);

 protected:
  // The bus handler OnStart above takes an event; the component's own start hook keeps its name.
  using Component::OnStart;
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  static Ref<AnalyticsManager> _instance;
  bool _bound = false;
};

}  // namespace curbside
