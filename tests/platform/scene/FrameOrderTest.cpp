#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

// Every hook of every recorder lands here as "FRAME NAME hook"; it outlives destroyed components.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class HookRecorder : public Component {
 public:
  void Note(const std::string& what) {
    Journal().push_back(std::to_string(time().FrameCount()) + " " + gameObject().Name() + " " + what);
  }

 protected:
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnStart() override { Note("start"); }
  void OnTick() override { Note("tick"); }
  void OnLateTick() override { Note("late tick"); }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }
};

Routine NoteEachResume(HookRecorder* recorder) {
  for (;;) {
    co_await NextFrame{};
    recorder->Note("routine");
  }
}

// Starts a routine, a delayed call and a tween in its start, and asks for its own destroy in its
// second tick: one frame then shows every stage.
class StageRecorder : public HookRecorder {
 protected:
  void OnStart() override {
    HookRecorder::OnStart();
    StartRoutine(NoteEachResume(this));
    Invoke([this] { Note("delayed call"); }, 0.0f);
    engine().tweens().Value(0.0f, 1.0f, 10.0f, [this](float) { Note("tween"); }, this);
  }
  void OnTick() override {
    HookRecorder::OnTick();
    if (time().FrameCount() == 2) scene().Destroy(&gameObject());
  }
};

// Adds a recorder on a new object from its first tick or from its start.
class Spawner : public Component {
 public:
  bool fromStart = false;

 protected:
  void OnStart() override {
    if (fromStart) Spawn();
  }
  void OnTick() override {
    if (!fromStart && !spawned_) Spawn();
  }

 private:
  void Spawn() {
    spawned_ = true;
    scene().CreateGameObject("Spawned")->AddComponent<HookRecorder>();
  }
  bool spawned_ = false;
};

class FrameOrder : public ::testing::Test {
 protected:
  FrameOrder() { Journal().clear(); }
  testing::EngineHarness h;
  Scene& scene = h.NewScene();
};

TEST_F(FrameOrder, HooksRunInTheDocumentedStageOrderAcrossFrames) {
  scene.CreateGameObject("Probe")->AddComponent<StageRecorder>();
  h.Frames(4);

  const std::vector<std::string> expected = {
      "0 Probe created", "0 Probe enabled",                                 // outside a frame: at once
      "1 Probe start",   "1 Probe tick",          "1 Probe late tick",       // waits begun in frame 1 hold
      "2 Probe tick",    "2 Probe routine",       "2 Probe delayed call",    // stages 4 and 5
      "2 Probe tween",   "2 Probe late tick",                                // stages 6 and 7
      "2 Probe disabled", "2 Probe destroyed",                               // stage 8
  };
  EXPECT_EQ(Journal(), expected);
}

TEST_F(FrameOrder, ComponentCreatedDuringATickStartsAndTicksFromTheNextFrame) {
  scene.CreateGameObject("Spawner")->AddComponent<Spawner>();
  h.Frames(2);

  const std::vector<std::string> expected = {
      "1 Spawned created", "1 Spawned enabled", "2 Spawned start", "2 Spawned tick", "2 Spawned late tick",
  };
  EXPECT_EQ(Journal(), expected);
}

TEST_F(FrameOrder, ComponentCreatedInAStartGetsItsOwnStartInTheSameFrame) {
  scene.CreateGameObject("Spawner")->AddComponent<Spawner>()->fromStart = true;
  h.Frames(1);

  const std::vector<std::string> expected = {
      "1 Spawned created", "1 Spawned enabled", "1 Spawned start", "1 Spawned tick", "1 Spawned late tick",
  };
  EXPECT_EQ(Journal(), expected);
}

TEST_F(FrameOrder, InactiveObjectCreatesItsComponentsOnFirstActivation) {
  GameObject* probe = scene.CreateGameObject("Probe");
  probe->SetActive(false);
  probe->AddComponent<HookRecorder>();
  h.Frames(1);
  EXPECT_TRUE(Journal().empty());

  probe->SetActive(true);
  h.Frames(1);
  const std::vector<std::string> expected = {
      "1 Probe created", "1 Probe enabled", "2 Probe start", "2 Probe tick", "2 Probe late tick",
  };
  EXPECT_EQ(Journal(), expected);
}

}  // namespace
}  // namespace curbside
