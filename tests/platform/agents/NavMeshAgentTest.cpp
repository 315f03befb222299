/*
 * Runs a navigation agent over a 20 by 20 floor, on its own, past an obstacle and while disabled.
 * The fixture builds scene and floor, the helpers add walkers and walls, and WalkTo steps the
 * engine frame by frame until arrival. Obstacles must be in place before the walk that should
 * notice them.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

struct AgentFixture : ::testing::Test {
  testing::EngineHarness h;
  Scene& scene = h.NewScene();

  AgentFixture() {
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->AddComponent<NavMeshSurface>()->Size = {20.0f, 0.0f, 20.0f};
  }

  NavMeshAgent* MakeAgent(glm::vec3 at) {
    GameObject* o = scene.CreateGameObject("Walker");
    o->transform().SetPosition(at);
    return o->AddComponent<NavMeshAgent>();
  }

  NavMeshObstacle* MakeWall(glm::vec3 at, glm::vec3 size) {
    GameObject* o = scene.CreateGameObject("Wall");
    o->transform().SetPosition(at);
    auto* obstacle = o->AddComponent<NavMeshObstacle>();
    obstacle->Size = size;
    obstacle->SetEnabled(false);
    obstacle->SetEnabled(true);  // placed anew with its size
    return obstacle;
  }

  // Walks until arrival (or the frame budget runs out); returns the largest |x| seen on the way.
  float WalkTo(NavMeshAgent& agent, glm::vec3 goal, int frames = 600) {
    // One frame passes first, so an agent created just before has been through an update when its
    // destination must be accepted.
    h.Frames(1);
    EXPECT_TRUE(agent.SetDestination(goal));
    float widest = 0.0f;
    for (int i = 0; i < frames; ++i) {
      h.Frames(1);
      glm::vec3 p = agent.transform().Position();
      widest = std::max(widest, std::abs(p.x));
      // Height is ignored. Stopping within 0.1 keeps the final position inside the 0.15 tolerance
      // the tests use.
      if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(goal.x, goal.z)) < 0.1f) break;
    }
    // Running out of frames returns normally, so callers check the end position themselves if
    // arrival matters.
    return widest;
  }
};

TEST_F(AgentFixture, AgentObjectFollowsTheCrowdToItsDestination) {
  NavMeshAgent* agent = MakeAgent({0, 0, -5});
  WalkTo(*agent, {0, 0, 5});
  glm::vec3 p = agent->transform().Position();
  EXPECT_NEAR(p.x, 0.0f, 0.15f);
  EXPECT_NEAR(p.z, 5.0f, 0.15f);
}

TEST_F(AgentFixture, EnabledObstacleIsWalkedAroundAndDisabledOneIsWalkedThrough) {
  NavMeshObstacle* wall = MakeWall({0, 0, 0}, {6.0f, 1.0f, 1.0f});
  NavMeshAgent* around = MakeAgent({0, 0, -5});
  float detour = WalkTo(*around, {0, 0, 5});
  // The wall is centred on x = 0 and reaches from -3 to 3, so a path round either end passes |x| =
  // 2.9.
  EXPECT_GT(detour, 2.9f) << "the path must go round the 6-unit wall";

  around->SetEnabled(false);  // out of the way at the goal
  wall->SetEnabled(false);
  NavMeshAgent* through = MakeAgent({0, 0, -5});
  float straight = WalkTo(*through, {0, 0, 5});
  EXPECT_LT(straight, 0.6f);
  EXPECT_NEAR(through->transform().Position().z, 5.0f, 0.15f);
}

TEST_F(AgentFixture, DisabledAgentLeavesItsObjectWhereItIs) {
  NavMeshAgent* agent = MakeAgent({0, 0, -5});
  h.Frames(1);
  agent->SetDestination({0, 0, 5});
  agent->SetEnabled(false);
  agent->transform().SetPosition({3, 0, 3});
  h.Frames(30);
  // Exact equality holds only if nothing moved the object in those 30 frames.
  EXPECT_EQ(agent->transform().Position(), glm::vec3(3, 0, 3));
  agent->SetEnabled(true);  // starts again from where the object was put
  h.Frames(1);
  EXPECT_NEAR(agent->transform().Position().x, 3.0f, 0.2f);
}

}  // namespace
}  // namespace curbside
