// Levels with more passengers than the crowd walks at once: every passenger still walks on its
// own crowd agent, none stands waiting for the fail-safe to carry it.
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "scenarios/ScenarioHarness.h"

namespace curbside::testing {
namespace {

constexpr long kBotFrames = 15L * 60L * 60L;

class CrowdScenarioTest : public ScenarioTest {};

TEST_F(CrowdScenarioTest, EveryWalkingPassengerOfABigLevelMovesOnACrowdAgent) {
  // The sixth first level: a board and a pool of passengers well past the crowd's size.
  ScenarioHarness* game = StartLevel("", 5);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->Log().Contains("Load level from FirstLevels: 5, level index: 5"));
  Engine& e = game->E();
  const NavWorld& nav = e.navigation().World();
  ASSERT_GT(e.scenes().FindObjectsOfType<ItemComponent>(true).size(),
            static_cast<std::size_t>(nav.Settings().maxAgents));

  Bot bot(e);
  long walkingFrames = 0;
  int mostWalking = 0;
  for (long frame = 0; frame < kBotFrames && bot.BeforeFrame(); ++frame) {
    game->Frames(1);
    int walking = 0;
    for (ItemComponent* item : e.scenes().FindObjectsOfType<ItemComponent>()) {
      const NavMeshAgent* agent = item->Agent();
      ASSERT_NE(agent, nullptr);
      // A walk whose agent is on: the agent walks in the crowd, and it moves.
      if (!item->Moving || !agent->IsActiveAndEnabled()) continue;
      ++walking;
      ASSERT_TRUE(nav.IsAgentInCrowd(agent->Id())) << item->gameObject().Name() << " at frame " << game->FramesRun();
    }
    if (walking > 0) ++walkingFrames;
    mostWalking = std::max(mostWalking, walking);
  }
  EXPECT_EQ(bot.Outcome(), "Completed");
  EXPECT_GT(walkingFrames, 600);
  EXPECT_GT(mostWalking, 10);
  EXPECT_FALSE(game->Log().Contains("Navigation crowd full"));
}

// The shipped level files, played as a designer plays one file (a fresh save, so the first
// level's seed), chosen because their walks used to end on the fail-safe: turned-away passengers
// crowding an exit (first/01) and walkers squeezed between the stacks on their way out of the
// board (looping/04, looping/01).
class WalksArriveOnTheirOwn : public ::testing::TestWithParam<const char*> {
 protected:
  ScratchDir scratch;
};

// A walker stands inside a cell whose stack is closed to walkers.
bool InsideClosedStack(Engine& e, glm::vec3 at) {
  constexpr float kInside = 0.45f;  // world units from the cell centre; the cell is 1 x 1
  for (const ItemContainer* stack : e.scenes().FindObjectsOfType<ItemContainer>()) {
    const NavMeshObstacle* obstacle = stack->gameObject().GetComponent<NavMeshObstacle>();
    if (!obstacle || !obstacle->IsActiveAndEnabled()) continue;
    const glm::vec3 c = stack->transform().Position();
    if (std::abs(at.x - c.x) < kInside && std::abs(at.z - c.z) < kInside) return true;
  }
  return false;
}

TEST_P(WalksArriveOnTheirOwn, NoFailSafeAndNoWalkerCrossesAClosedStack) {
  ScenarioHarness game(scratch.Path() / "save", ScenarioHarness::DataDir() / (std::string(GetParam()) + ".json"));
  ASSERT_TRUE(game.Boot());
  ASSERT_TRUE(game.Start());
  Engine& e = game.E();
  Bot bot(e);
  int walkerFrames = 0;
  for (long frame = 0; frame < kBotFrames && bot.BeforeFrame(); ++frame) {
    game.Frames(1);
    for (ItemComponent* item : e.scenes().FindObjectsOfType<ItemComponent>()) {
      const NavMeshAgent* agent = item->Agent();
      if (!item->Moving || !agent || !agent->IsActiveAndEnabled()) continue;
      ++walkerFrames;
      const glm::vec3 at = item->transform().Position();
      ASSERT_FALSE(InsideClosedStack(e, at))
          << item->gameObject().Name() << " at (" << at.x << ", " << at.z << "), frame " << game.FramesRun();
    }
  }
  ASSERT_TRUE(bot.Outcome().has_value());
  EXPECT_GT(walkerFrames, 1000);
  EXPECT_EQ(game.Log().Count("Fail safe"), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, WalksArriveOnTheirOwn, ::testing::Values("first/01", "looping/01", "looping/04"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '/');
                           return name;
                         });

}  // namespace
}  // namespace curbside::testing
