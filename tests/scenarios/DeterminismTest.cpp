// The same save, the same player and the same data play the same game: frame for frame the same
// final state and the same log, line for line.
#include "flow/ItemComponent.h"
#include "scenarios/ScenarioHarness.h"

namespace curbside::testing {
namespace {

struct Playthrough {
  nlohmann::ordered_json state;
  std::vector<std::string> log;
};

class Determinism : public ScenarioTest {
 protected:
  Playthrough Record(ScenarioHarness& game) {
    Playthrough run{game.State(), {}};
    // Where every passenger in play stands, to the last bit: the walks themselves must repeat.
    for (const ItemComponent* passenger : game.E().scenes().FindObjectsOfType<ItemComponent>()) {
      const glm::vec3 p = passenger->transform().Position();
      run.state["passengers"].push_back({passenger->gameObject().Name(), p.x, p.y, p.z});
    }
    for (const LogEntry& entry : game.Log().Entries()) run.log.push_back(entry.Formatted());
    return run;
  }
};

TEST_F(Determinism, BotPlaysTheFirstLevelTheSameTwice) {
  Playthrough runs[2];
  for (Playthrough& run : runs) {
    ScenarioHarness* game = StartLevel("");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->PlayBot(20000), "Completed");
    run = Record(*game);
  }
  EXPECT_EQ(runs[0].state.dump(2), runs[1].state.dump(2));
  EXPECT_EQ(runs[0].log, runs[1].log);
  EXPECT_GT(runs[0].log.size(), 10u);
}

TEST_F(Determinism, ScriptPlaysTheSameTwice) {
  // Taps while others still walk, a dock visit and a bus change: the turns overlap.
  const char* script = "tap 4 0\nwait 0.4\ntap 1 0\nwait 0.4\ntap 3 0\nwait 0.4\ntap 5 0\nwait 4\n";
  Playthrough runs[2];
  for (Playthrough& run : runs) {
    ScenarioHarness* game = StartLevel("FrontRow.json");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->Play(script));
    run = Record(*game);
  }
  EXPECT_EQ(runs[0].state.dump(2), runs[1].state.dump(2));
  EXPECT_EQ(runs[0].log, runs[1].log);
  EXPECT_EQ(runs[0].state["level"]["moves"], 6);
}

}  // namespace
}  // namespace curbside::testing
