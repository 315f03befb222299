/*
 * Exercises box obstacles on a navigation mesh: boxes are added, switched, turned and removed, and
 * the effect is read back from the mesh and from agents walking on it. Obstacle changes do not
 * reach the mesh at once, so tests run Update or FlushObstacles before they probe it. A probe asks
 * for the nearest mesh point within small extents, while a walk steps an agent to its goal and
 * records how close it came to the box. Fixture tests share one 12 x 6 floor; the pool tests build
 * their own worlds with chosen obstacle limits.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "NavTestWorld.h"

namespace curbside {
namespace {

using navtest::FlatFloor;
using navtest::GroundDistance;
using navtest::kDt;
using navtest::StepFrames;
using navtest::StepUntilArrived;

// A 12 x 6 floor with a box across the middle of the straight line from start to goal, leaving
// a lane on either side.
class NavObstacleTest : public testing::Test {
 protected:
  static constexpr glm::vec3 kStart{1, 0, 3};
  static constexpr glm::vec3 kGoal{11, 0, 3};
  static constexpr glm::vec3 kBoxCenter{6, 0.5f, 3};
  static constexpr glm::vec3 kBoxHalf{0.5f, 0.5f, 1.5f};

  // A fatal failure here makes gtest skip the test body, so no test runs on a world without a
  // mesh.
  void SetUp() override { ASSERT_TRUE(world.Build(FlatFloor(12, 6))); }

  // How close the agent's centre came to the box's own footprint (negative: inside it).
  static float Clearance(const glm::vec3& p) {
    // Signed gap to the box's face on each axis, negative while the point is within the box's
    // span. At x = 6.2, dx is 0.2 - 0.5 = -0.3.
    const float dx = std::abs(p.x - kBoxCenter.x) - kBoxHalf.x;
    const float dz = std::abs(p.z - kBoxCenter.z) - kBoxHalf.z;
    // Inside on both axes, the larger negative belongs to the nearest face: the box's centre gives
    // max(-0.5, -1.5) = -0.5.
    if (dx < 0 && dz < 0) return std::max(dx, dz);
    // An axis that overlaps the box counts as zero, so this measures to a face beside the box and
    // to a corner diagonally. The point (6, 0, 5) has dx = -0.5 and dz = 0.5, which gives 0.5.
    return glm::length(glm::vec2(std::max(dx, 0.0f), std::max(dz, 0.0f)));
  }

  struct Walk {
    int frames = -1;
    // Starts far above any distance on this floor, so the first frame's clearance replaces it.
    float closest = 1e9f;        // smallest clearance to the box
    float widestSwerve = 0.0f;   // largest |z - 3|
  };

  // The caller must already have sent the agent to kGoal; this steps the world and watches.
  // Positions are sampled after each Update, so with a long dt the track between two samples goes
  // unseen. The limit is 12 simulated seconds, and frames is -1 when the agent has not arrived by
  // then.
  Walk WalkAcross(AgentId agent, float dt = kDt) {
    Walk walk;
    walk.frames = StepUntilArrived(
        world, agent, kGoal, 12.0f,
        [&](const glm::vec3& p) {
          walk.closest = std::min(walk.closest, Clearance(p));
          walk.widestSwerve = std::max(walk.widestSwerve, std::abs(p.z - kStart.z));
        },
        dt);
    return walk;
  }

  // The probe reaches 0.3 sideways, less than the box's half width of 0.5. Mesh beside the box
  // therefore cannot answer for the ground under it.
  bool BoxCentreWalkable() { return world.NearestPointOnMesh({6, 0, 3}, {0.3f, 1, 0.3f}).has_value(); }

  NavWorld world;
  AgentParams params;
};

// The parameter is the time step in seconds used for the walk.
class NavObstacleStepTest : public NavObstacleTest, public testing::WithParamInterface<float> {};

TEST_P(NavObstacleStepTest, AgentWalksAroundEnabledObstacle) {
  world.AddBoxObstacle(kBoxCenter, kBoxHalf);
  world.FlushObstacles();
  const AgentId agent = world.AddAgent(kStart, params);
  ASSERT_TRUE(world.SetDestination(agent, kGoal));
  // The straight line is 10 long, so more than 10.5 left after one short frame can only mean a
  // detour.
  world.Update(kDt);
  // The path already bends round the box.
  EXPECT_GT(*world.RemainingDistance(agent), 10.5f);

  const Walk walk = WalkAcross(agent, GetParam());
  EXPECT_GT(walk.frames, 0);
  // The box reaches 1.5 to each side of the line z = 3, so a centre that passes it has to swing
  // out further than that.
  EXPECT_GT(walk.widestSwerve, kBoxHalf.z);
  // Never inside, and kept about the mesh's agent radius away (less one voxel).
  EXPECT_GT(walk.closest, world.Settings().agentRadius - world.Settings().cellSize);
  // And it stays there.
  for (int i = 0; i < 5; ++i) world.Update(GetParam());
  // With the whole-second step, the extra updates cover five seconds, enough for an agent that
  // swings about its goal to show it.
  EXPECT_LT(GroundDistance(*world.AgentPosition(agent), kGoal), 0.1f);
}

// A fast-forwarded step is split up inside; taken whole, it overshoots the goal back and forth.
INSTANTIATE_TEST_SUITE_P(TimeSteps, NavObstacleStepTest, testing::Values(kDt, 1.0f),
                         [](const testing::TestParamInfo<float>& info) {
                           // The exact float comparison holds because the parameter is the same
                           // kDt constant that was passed to Values.
                           return info.param == kDt ? std::string("Frame") : std::string("WholeSecond");
                         });

// The steps run in order on a box that starts switched on; blocks is the state expected after the
// last one.
struct ToggleCase {
  const char* name;
  std::vector<int> steps;  // 1: switch on, 0: switch off, -1: one frame passes
  bool blocks;
};

class NavObstacleToggleTest : public NavObstacleTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(NavObstacleToggleTest, AgentPathFollowsTheLastSwitch) {
  const ObstacleId box = world.AddBoxObstacle(kBoxCenter, kBoxHalf);
  for (const int step : GetParam().steps) {
    if (step < 0) {
      world.Update(kDt);
    } else {
      ASSERT_TRUE(world.SetObstacleEnabled(box, step == 1));
    }
  }
  // Within a frame of Update the change is on the mesh.
  world.Update(kDt);
  EXPECT_FALSE(world.ObstaclesPending());
  // The recorded switch and the mesh are checked separately, since one could be right while the
  // other lags behind.
  EXPECT_EQ(world.IsObstacleEnabled(box), GetParam().blocks);
  EXPECT_EQ(BoxCentreWalkable(), !GetParam().blocks);

  const AgentId agent = world.AddAgent(kStart, params);
  ASSERT_TRUE(world.SetDestination(agent, kGoal));
  const Walk walk = WalkAcross(agent);
  EXPECT_GT(walk.frames, 0);
  if (GetParam().blocks) {
    EXPECT_GT(walk.closest, 0.0f);
  } else {
    // Straight through where the box was (avoidance sways a little near the far wall).
    EXPECT_LT(walk.widestSwerve, 0.15f);
    // On the centre line the clearance bottoms out at -0.5 when x = 6. The 0.05 allows for frames
    // that land to either side of that point.
    EXPECT_LT(walk.closest, -kBoxHalf.x + 0.05f);
  }
}

// Cases without -1 put all their switches before a single Update, so just the final state may show
// on the mesh. Cases with -1 let the mesh take in one state before the next switch. Switching on
// twice must still be undone by one switch off.
INSTANTIATE_TEST_SUITE_P(
    Switches, NavObstacleToggleTest,
    testing::Values(ToggleCase{"LeftOn", {}, true}, ToggleCase{"SwitchedOffIsWalkedThrough", {0}, false},
                    ToggleCase{"OffAndOnInOneFrame", {0, 1}, true},
                    ToggleCase{"FlickeredOffInOneFrame", {0, 1, 0, 1, 0}, false},
                    ToggleCase{"OffThenOnAFrameLater", {-1, 0, -1, 1}, true},
                    ToggleCase{"OnTwiceThenOff", {1, 1, -1, 0}, false}),
    [](const testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

TEST_F(NavObstacleTest, ObstacleSwitchedOnAcrossAWalkersPathMakesItGoAround) {
  const AgentId agent = world.AddAgent(kStart, params);
  ASSERT_TRUE(world.SetDestination(agent, kGoal));
  // A quarter of a second of walking, so the box appears in front of an agent that is already on a
  // straight path.
  StepFrames(world, 15);
  // The box begins at x = 5.5. An agent already close to it would test being caught in the cut
  // instead of being rerouted.
  ASSERT_LT(world.AgentPosition(agent)->x, 3.0f);
  // No flush follows: the updates of the walk itself have to cut the box in and bend the path.
  world.AddBoxObstacle(kBoxCenter, kBoxHalf);

  const Walk walk = WalkAcross(agent);
  EXPECT_GT(walk.frames, 0);
  EXPECT_GT(walk.closest, 0.0f);
  EXPECT_GT(walk.widestSwerve, kBoxHalf.z);
}

TEST_F(NavObstacleTest, PassengerEnabledWhereItsObstacleWasSwitchedOffStartsFromItsOwnSpot) {
  // A stack's passengers stand inside its box; the box goes off before they start walking.
  const ObstacleId stack = world.AddBoxObstacle(kBoxCenter, kBoxHalf);
  world.FlushObstacles();
  const glm::vec3 standing{6.25f, 0, 3.25f};
  const AgentId passenger = world.AddAgent(standing, params);
  // The order matters: the agent is disabled before it is warped into the cut, and enabled only
  // after an Update has opened the ground there.
  world.SetAgentEnabled(passenger, false);
  // Made inside the box, it landed at the box's edge; the passenger's own spot is set again.
  world.Warp(passenger, standing);

  world.SetObstacleEnabled(stack, false);
  world.Update(kDt);
  world.SetAgentEnabled(passenger, true);
  // The nearest face of the box is at x = 6.5, 0.25 from this spot, so an agent still standing at
  // the box's edge would fail clearly.
  EXPECT_LT(GroundDistance(*world.AgentPosition(passenger), standing), 0.01f);
  ASSERT_TRUE(world.SetDestination(passenger, {6.25f, 0, 0.5f}));
  EXPECT_GT(StepUntilArrived(world, passenger, {6.25f, 0, 0.5f}, 3.0f), 0);
}

TEST_F(NavObstacleTest, AgentCaughtUnderAnObstacleSwitchedOnIsPutBackOnTheMesh) {
  const AgentId agent = world.AddAgent({6, 0, 3}, params);
  // The agent was added first, so the cut takes away the mesh it is standing on. This box is small
  // enough that remaining mesh is close by.
  world.AddBoxObstacle(kBoxCenter, {0.3f, 0.5f, 0.3f});
  world.FlushObstacles();
  world.Update(kDt);
  EXPECT_TRUE(world.IsAgentOnMesh(agent));
  // Pushed out to the edge of the cut (0.3 + agentRadius from the centre).
  EXPECT_GT(GroundDistance(*world.AgentPosition(agent), {6, 0, 3}), 0.4f);
  ASSERT_TRUE(world.SetDestination(agent, {10, 0, 3}));
  EXPECT_GT(StepUntilArrived(world, agent, {10, 0, 3}, 4.0f), 0);
}

TEST_F(NavObstacleTest, AgentDeepUnderAnObstacleSwitchedOnIsOffTheMeshUntilWarped) {
  const AgentId agent = world.AddAgent({6, 0, 3}, params);
  // Same setup with a half size of 1.5, so the nearest remaining mesh is over 1.5 away and the
  // agent is not pulled to it.
  world.AddBoxObstacle(kBoxCenter, {1.5f, 0.5f, 1.5f});
  world.FlushObstacles();
  world.Update(kDt);
  EXPECT_FALSE(world.IsAgentOnMesh(agent));
  // Off the mesh the agent refuses destinations and updates leave it where it stands, until Warp
  // places it on walkable ground.
  EXPECT_FALSE(world.SetDestination(agent, {10, 0, 3}));
  StepFrames(world, 10);
  EXPECT_LT(GroundDistance(*world.AgentPosition(agent), {6, 0, 3}), 0.01f);

  ASSERT_TRUE(world.Warp(agent, {9, 0, 3}));
  EXPECT_TRUE(world.IsAgentOnMesh(agent));
  EXPECT_TRUE(world.SetDestination(agent, {10, 0, 3}));
}

TEST_F(NavObstacleTest, RemovedObstacleOpensTheWayAndItsIdGoesStale) {
  const ObstacleId old = world.AddBoxObstacle(kBoxCenter, kBoxHalf);
  world.FlushObstacles();
  ASSERT_TRUE(world.RemoveObstacle(old));
  world.FlushObstacles();
  EXPECT_TRUE(BoxCentreWalkable());
  EXPECT_FALSE(world.HasObstacle(old));
  EXPECT_FALSE(world.RemoveObstacle(old));

  // The slot's next tenant answers to its own id only.
  const ObstacleId fresh = world.AddBoxObstacle(kBoxCenter, kBoxHalf);
  // The stale id checks below mean something only if the slot was really reused, so this is
  // asserted first. With equal indices, the index alone cannot tell the two ids apart.
  ASSERT_EQ(fresh.index, old.index);
  EXPECT_FALSE(world.SetObstacleEnabled(old, false));
  world.FlushObstacles();
  EXPECT_FALSE(BoxCentreWalkable());
  EXPECT_TRUE(world.IsObstacleEnabled(fresh));
}

TEST_F(NavObstacleTest, ObstacleRemovedBeforeTheCacheCaughtUpDoesNotLeakIntoTheNextOne) {
  // Removed and replaced in the same frame: the new box is elsewhere, the old spot opens.
  const ObstacleId old = world.AddBoxObstacle(kBoxCenter, kBoxHalf);
  world.FlushObstacles();
  // The first box is already cut into the mesh here, and no Update or flush separates its removal
  // from the next add.
  world.RemoveObstacle(old);
  world.AddBoxObstacle({3, 0.5f, 3}, {0.3f, 0.5f, 0.3f});
  world.FlushObstacles();
  EXPECT_TRUE(BoxCentreWalkable());
  EXPECT_FALSE(world.NearestPointOnMesh({3, 0, 3}, {0.3f, 1, 0.3f}).has_value());
}

TEST_F(NavObstacleTest, RotatedObstacleLiesAlongItsTurnedAxis) {
  // A thin wall along x, turned 30 degrees counter-clockwise seen from above.
  const float angle = glm::radians(30.0f);
  world.AddBoxObstacle(kBoxCenter, {2.0f, 0.5f, 0.05f}, angle);
  world.FlushObstacles();
  // Turning +x by 30 degrees about +y gives about (0.866, 0, -0.5), so the wall runs towards
  // negative z as x grows.
  const glm::vec3 along = glm::vec3(glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 1, 0)) * glm::vec4(1, 0, 0, 0));
  const glm::vec3 mirrored{along.x, 0, -along.z};
  const glm::vec3 centre{kBoxCenter.x, 0, kBoxCenter.z};
  // At 1.5 from the centre the probes are within the wall's half length of 2. The mirrored points
  // lie about 1.3 from the wall, so a turn of the wrong sign would fail both checks.
  for (const float s : {-1.5f, 1.5f}) {
    EXPECT_FALSE(world.NearestPointOnMesh(centre + along * s, {0.1f, 1, 0.1f}).has_value()) << s;
    EXPECT_TRUE(world.NearestPointOnMesh(centre + mirrored * s, {0.1f, 1, 0.1f}).has_value()) << s;
  }
}

TEST(NavObstaclePool, MoreSwitchesInOneFrameThanTheCacheTakesAllTakeEffect) {
  NavMeshSettings settings;
  settings.maxObstacles = 150;
  NavWorld world(settings);
  ASSERT_TRUE(world.Build(FlatFloor(24, 24)));
  std::vector<ObstacleId> boxes;
  for (int x = 0; x < 12; ++x) {
    for (int z = 0; z < 12; ++z) boxes.push_back(world.AddBoxObstacle({x * 2 + 1.0f, 0.5f, z * 2 + 1.0f}, {0.3f, 0.5f, 0.3f}));
  }
  // Counts the grid centres with no mesh under them. The probe's 0.2 is less than the boxes' 0.3,
  // so mesh around a box does not hide its cut.
  const auto cutCount = [&] {
    int cut = 0;
    for (int x = 0; x < 12; ++x) {
      for (int z = 0; z < 12; ++z) cut += !world.NearestPointOnMesh({x * 2 + 1.0f, 0, z * 2 + 1.0f}, {0.2f, 1, 0.2f});
    }
    return cut;
  };
  // The frame limit turns a queue that never empties into a failed count instead of an endless
  // loop.
  const auto settle = [&] {
    for (int frame = 0; frame < 200 && world.ObstaclesPending(); ++frame) world.Update(kDt);
  };

  settle();
  EXPECT_EQ(cutCount(), 144);
  for (const ObstacleId box : boxes) world.SetObstacleEnabled(box, false);
  settle();
  EXPECT_EQ(cutCount(), 0);
  for (const ObstacleId box : boxes) world.SetObstacleEnabled(box, true);
  // The last round makes no Update at all, so one flush has to work through all 144 switches.
  world.FlushObstacles();
  EXPECT_EQ(cutCount(), 144);
}

TEST(NavObstaclePool, RemovalWaitingForRoomInTheCacheStillOpensTheWayAndFreesNoSlotEarly) {
  NavMeshSettings settings;
  // Room for the first box, the 70 fillers and the replacement, 72 in all, so a refusal cannot
  // come from the pool being full.
  settings.maxObstacles = 80;
  NavWorld world(settings);
  ASSERT_TRUE(world.Build(FlatFloor(24, 6)));
  const ObstacleId old = world.AddBoxObstacle({6, 0.5f, 3}, {0.3f, 0.5f, 0.3f});
  world.FlushObstacles();
  // Fill the cache's request queue for this frame, so the removal has to wait.
  for (int i = 0; i < 70; ++i) world.AddBoxObstacle({12 + (i % 10), 0.5f, 1 + (i / 10) * 0.6f}, {0.1f, 0.5f, 0.1f});
  // The fillers stand at x = 12 to 21, clear of the probes at x = 6 and x = 3, so those answers
  // depend on the removed box and its replacement alone.
  world.RemoveObstacle(old);
  const ObstacleId next = world.AddBoxObstacle({3, 0.5f, 3}, {0.3f, 0.5f, 0.3f});
  ASSERT_FALSE(next.IsNull());
  world.FlushObstacles();
  EXPECT_TRUE(world.NearestPointOnMesh({6, 0, 3}, {0.2f, 1, 0.2f}).has_value());
  EXPECT_FALSE(world.NearestPointOnMesh({3, 0, 3}, {0.2f, 1, 0.2f}).has_value());
}

TEST(NavObstaclePool, PoolRefusesBeyondMaxObstaclesAndDegenerateBoxes) {
  NavMeshSettings settings;
  settings.maxObstacles = 2;
  NavWorld world(settings);
  ASSERT_TRUE(world.Build(FlatFloor(6, 6)));
  // A zero half size and an angle that is not a number are both refused without using up a slot:
  // two proper boxes still fit afterwards.
  EXPECT_TRUE(world.AddBoxObstacle({1, 0, 1}, {0.0f, 0.5f, 0.5f}).IsNull());
  EXPECT_TRUE(world.AddBoxObstacle({1, 0, 1}, {0.5f, 0.5f, 0.5f}, NAN).IsNull());
  const ObstacleId first = world.AddBoxObstacle({1, 0, 1}, {0.5f, 0.5f, 0.5f});
  EXPECT_FALSE(world.AddBoxObstacle({3, 0, 1}, {0.5f, 0.5f, 0.5f}).IsNull());
  EXPECT_TRUE(world.AddBoxObstacle({5, 0, 1}, {0.5f, 0.5f, 0.5f}).IsNull());
  // The slot is free again straight away, with no Update or flush before the next add.
  world.RemoveObstacle(first);
  EXPECT_FALSE(world.AddBoxObstacle({5, 0, 1}, {0.5f, 0.5f, 0.5f}).IsNull());
}

TEST_F(NavObstacleTest, ObstacleThatDoesNotReachTheFloorCutsNothing) {
  // The underside hangs at 2.0 - 0.5 = 1.5 above the floor.
  world.AddBoxObstacle({6, 2.0f, 3}, {0.5f, 0.5f, 1.5f});
  world.FlushObstacles();
  EXPECT_TRUE(BoxCentreWalkable());
}

}  // namespace
}  // namespace curbside
