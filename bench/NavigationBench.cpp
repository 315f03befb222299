// Cost of the navigation per frame: a crowd of walking passengers, and a picked group's
// obstacles going off and on again.
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "platform/navigation/NavWorld.h"

namespace curbside {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A board of 6 x 8 cells with room around it for the dock and the road.
NavFloor BoardFloor() {
  NavFloor floor;
  floor.AddBox({-4.0f, -0.2f, -4.0f}, {10.0f, 0.0f, 12.0f});
  return floor;
}

struct Walker {
  AgentId id;
  glm::vec3 ends[2];
  int heading = 0;
};

// Agents on a grid, each pacing between its two ends across the floor, as passengers stream
// between board, dock and bus.
std::vector<Walker> AddWalkers(NavWorld& world, int count) {
  std::vector<Walker> walkers;
  AgentParams params;
  params.radius = 0.05f;
  params.avoidance = AgentAvoidance::HighQuality;
  for (int i = 0; i < count; ++i) {
    const float x = -3.5f + 0.5f * static_cast<float>(i % 26);
    const float z = -3.5f + 0.6f * static_cast<float>(i / 26);
    Walker walker;
    walker.ends[0] = {x, 0.0f, z};
    walker.ends[1] = {9.5f - (x + 3.5f), 0.0f, 11.5f - (z + 3.5f)};
    walker.id = world.AddAgent(walker.ends[0], params);
    world.SetDestination(walker.id, walker.ends[1]);
    walker.heading = 1;
    walkers.push_back(walker);
  }
  return walkers;
}

void TurnArrivedWalkers(NavWorld& world, std::vector<Walker>& walkers) {
  for (Walker& walker : walkers) {
    const glm::vec3 position = *world.AgentPosition(walker.id);
    if (glm::distance(position, walker.ends[walker.heading]) < 0.3f) {
      walker.heading = 1 - walker.heading;
      world.SetDestination(walker.id, walker.ends[walker.heading]);
    }
  }
}

void BM_CrowdUpdateWalkingAgents(benchmark::State& state) {
  NavMeshSettings settings;
  settings.maxAgents = 256;
  NavWorld world(settings);
  if (!world.Build(BoardFloor())) {
    state.SkipWithError("navmesh build failed");
    return;
  }
  std::vector<Walker> walkers = AddWalkers(world, static_cast<int>(state.range(0)));
  // Let the first paths come in, so only steady walking is measured.
  for (int i = 0; i < 30; ++i) world.Update(kDt);
  std::vector<AgentPose> poses;
  int frame = 0;
  for (auto _ : state) {
    world.Update(kDt);
    world.ReadEnabledAgents(poses);
    benchmark::DoNotOptimize(poses.data());
    if (++frame % 30 == 0) {
      state.PauseTiming();
      TurnArrivedWalkers(world, walkers);
      state.ResumeTiming();
    }
  }
  state.counters["agents"] = static_cast<double>(world.EnabledAgentCount());
}
BENCHMARK(BM_CrowdUpdateWalkingAgents)->Arg(100)->Arg(250)->Unit(benchmark::kMicrosecond);

// A group of four stacks switches its obstacles off, and later on again, applied at once.
void BM_ObstacleGroupToggle(benchmark::State& state) {
  NavWorld world;
  if (!world.Build(BoardFloor())) {
    state.SkipWithError("navmesh build failed");
    return;
  }
  std::vector<ObstacleId> stacks;
  for (int x = 0; x < 6; ++x) {
    for (int z = 0; z < 8; ++z) {
      stacks.push_back(world.AddBoxObstacle({x + 0.5f, 0.5f, z + 0.5f}, {0.3f, 0.5f, 0.3f}));
    }
  }
  world.FlushObstacles();
  bool on = false;
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) world.SetObstacleEnabled(stacks[i * 8], on);
    world.FlushObstacles();
    on = !on;
  }
}
BENCHMARK(BM_ObstacleGroupToggle)->Unit(benchmark::kMicrosecond);

void BM_BuildBoardNavmesh(benchmark::State& state) {
  const NavFloor floor = BoardFloor();
  for (auto _ : state) {
    NavWorld world;
    benchmark::DoNotOptimize(world.Build(floor).IsOk());
  }
}
BENCHMARK(BM_BuildBoardNavmesh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace curbside

BENCHMARK_MAIN();
