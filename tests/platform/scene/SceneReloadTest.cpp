/*
 * Loads a small scene from templates, moves one object out of its reach and checks what a reload
 * replaces and what lives on. LoadNow swaps the scene at once, while reload and destroy requests
 * wait until the harness steps a frame. The start and tick counts then tell rebuilt components
 * from kept ones.
 */
#include <gtest/gtest.h>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

class TickCounter : public Component {
 public:
  int starts = 0;
  int ticks = 0;

 protected:
  void OnStart() override { ++starts; }
  void OnTick() override { ++ticks; }
};

// The component name must match one given to Register; the empty JSON object sets no fields.
ObjectTemplate Node(const std::string& name, const std::string& component) {
  ObjectTemplate node;
  node.name = name;
  node.components.push_back({component, nlohmann::json::object()});
  return node;
}

class SceneReload : public ::testing::Test {
 protected:
  SceneReload() {
    h.E().Registry().Register<TickCounter>("TickCounter");
    AddMainScene();
  }
  void AddMainScene() {
    SceneDefinition main;
    main.name = "Main";
    main.roots.push_back(Node("Board", "TickCounter"));
    // Must come before Keeper is pushed: back() is still Board here, which gives the path
    // Board/Stack.
    main.roots.back().children.push_back(Node("Stack", "TickCounter"));
    main.roots.push_back(Node("Keeper", "TickCounter"));
    h.E().Templates().AddScene(std::move(main));
  }
  SceneManager& Scenes() { return h.E().scenes(); }

  testing::EngineHarness h;
};

TEST_F(SceneReload, ReloadRebuildsSceneObjectsAndKeepsTheKeptOne) {
  ASSERT_TRUE(Scenes().LoadNow("Main"));
  Scene* first = Scenes().ActiveScene();
  // A Ref turns false once its object is destroyed, so it can still be tested after the reload,
  // when a raw pointer would dangle.
  Ref<GameObject> board = first->Find("Board");
  Ref<GameObject> stack = first->Find("Board/Stack");
  ASSERT_TRUE(board && stack);
  GameObject* keeper = first->Find("Keeper");
  Ref<TickCounter> kept = keeper->GetComponent<TickCounter>();
  Scenes().DontDestroyOnLoad(keeper);
  h.Frames(10);
  EXPECT_NEAR(h.E().time().TimeSinceLevelLoad(), 10 * testing::EngineHarness::kStep, 1e-5);

  Scenes().RequestReload();
  EXPECT_TRUE(board) << "a reload waits for the next frame";
  h.Frames(1);

  EXPECT_FALSE(board);
  EXPECT_FALSE(stack);
  Scene* second = Scenes().ActiveScene();
  ASSERT_NE(second, nullptr);
  GameObject* newBoard = second->Find("Board");
  ASSERT_NE(newBoard, nullptr);
  EXPECT_NE(second->Find("Board/Stack"), nullptr);
  // The rebuilt Board starts and ticks within the same frame that loads it.
  EXPECT_EQ(newBoard->GetComponent<TickCounter>()->starts, 1);
  EXPECT_EQ(newBoard->GetComponent<TickCounter>()->ticks, 1);

  ASSERT_TRUE(kept);
  // The same address shows that the object was moved to the persistent scene, not copied.
  EXPECT_EQ(Scenes().PersistentScene().Find("Keeper"), keeper);
  EXPECT_EQ(kept->starts, 1);
  // Ten frames before the reload plus the reload frame itself, with no second start.
  EXPECT_EQ(kept->ticks, 11);
  EXPECT_FLOAT_EQ(h.E().time().TimeSinceLevelLoad(), 0.0f);  // the level clock restarts in the load frame
  h.Frames(1);
  EXPECT_NEAR(h.E().time().TimeSinceLevelLoad(), testing::EngineHarness::kStep, 1e-6);
}

// No frame has run when Keeper is kept, so its start is still pending and must move along with it.
// Over two frames it then starts once and ticks twice.
TEST_F(SceneReload, ObjectKeptBeforeItsFirstFrameStillStartsWhenAReloadComesFirst) {
  ASSERT_TRUE(Scenes().LoadNow("Main"));
  GameObject* keeper = Scenes().ActiveScene()->Find("Keeper");
  Ref<TickCounter> kept = keeper->GetComponent<TickCounter>();
  Scenes().DontDestroyOnLoad(keeper);
  Scenes().RequestReload();
  h.Frames(2);

  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->starts, 1);
  EXPECT_EQ(kept->ticks, 2);
}

// The destroy is queued while Keeper belongs to Main, yet must find it in the persistent scene and
// leave neither a root nor a count behind.
TEST_F(SceneReload, DestroyAskedForBeforeKeepingStillRunsAtTheEndOfTheFrame) {
  ASSERT_TRUE(Scenes().LoadNow("Main"));
  GameObject* keeper = Scenes().ActiveScene()->Find("Keeper");
  Ref<GameObject> ref = keeper;
  Scenes().ActiveScene()->Destroy(keeper);
  Scenes().DontDestroyOnLoad(keeper);
  h.Frames(1);

  EXPECT_FALSE(ref);
  EXPECT_TRUE(Scenes().PersistentScene().Roots().empty());
  EXPECT_EQ(Scenes().PersistentScene().ObjectCount(), 0u);
  h.Frames(1);  // a stale root would be ticked here
}

// A failed load must not tear down the running scene first, so the active scene pointer stays the
// same.
TEST_F(SceneReload, LoadingAnUnknownSceneLogsAnErrorAndKeepsTheCurrentOne) {
  ASSERT_TRUE(Scenes().LoadNow("Main"));
  Scene* current = Scenes().ActiveScene();

  EXPECT_FALSE(Scenes().LoadNow("Missing"));
  EXPECT_TRUE(h.log->Contains(LogLevel::Error, "Scene not found: Missing"));
  EXPECT_EQ(Scenes().ActiveScene(), current);
}

}  // namespace
}  // namespace curbside
