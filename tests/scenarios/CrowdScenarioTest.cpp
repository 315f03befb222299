// Levels with more passengers than the crowd walks at once: every passenger still walks on its
// own crowd agent, none stands waiting for the fail-safe to carry it.
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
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

}  // namespace
}  // namespace curbside::testing
