#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// No hooks of its own: the scene learns to leave it out of both walks.
class Quiet : public Component {};

class TicksOnly : public Component {
 protected:
  void OnTick() override { Calls().push_back(gameObject().Name() + " tick"); }
};

class LateTicksOnly : public Component {
 protected:
  void OnLateTick() override { Calls().push_back(gameObject().Name() + " late"); }
};

// Gets its tick from the class above it.
class InheritsTick : public TicksOnly {};

// A type of its own with a tick, below a type that has none.
class TicksBelowQuiet : public Quiet {
 protected:
  void OnTick() override { Calls().push_back(gameObject().Name() + " tick"); }
};

TEST(TickLists, EveryOwnOrInheritedHookKeepsRunningInHierarchyOrderOnceQuietTypesAreLeftOut) {
  Calls().clear();
  testing::EngineHarness h;
  Scene& scene = h.NewScene();
  scene.CreateGameObject("Q")->AddComponent<Quiet>();
  scene.CreateGameObject("A")->AddComponent<TicksOnly>();
  scene.CreateGameObject("B")->AddComponent<LateTicksOnly>();
  scene.CreateGameObject("C")->AddComponent<InheritsTick>();
  scene.CreateGameObject("D")->AddComponent<TicksBelowQuiet>();
  const std::vector<std::string> frame = {"A tick", "C tick", "D tick", "B late"};

  for (int i = 1; i <= 4; ++i) {
    Calls().clear();
    h.Frames(1);
    EXPECT_EQ(Calls(), frame) << "frame " << i;
  }
  // Structure changes rebuild the lists; the late-tick-only type still gets its late tick.
  scene.CreateGameObject("E")->AddComponent<LateTicksOnly>();
  h.Frames(1);
  Calls().clear();
  h.Frames(1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A tick", "C tick", "D tick", "B late", "E late"}));
}

}  // namespace
}  // namespace curbside
