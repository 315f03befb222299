/*
 * Runs NavWorld agents over flat floors in fixed steps of kDt and checks where they stand, what
 * they remember and which calls are refused. An agent is added, given a destination and moved by
 * world updates; stopping, disabling, warping and removing it each keep or drop a different part
 * of that state. The crowd that moves agents has a limited number of places, so some tests check
 * how enabled agents wait for one and how a freed place is passed on. Later tests measure how
 * close walkers come to each other under different avoidance settings and radii.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavTestWorld.h"
#include "platform/core/Log.h"

namespace curbside {
namespace {

using navtest::FlatFloor;
using navtest::GroundDistance;
using navtest::kDt;
using navtest::StepFrames;
using navtest::StepUntilArrived;

// GoogleTest builds a new fixture for each test, so a test may change params or the world without
// affecting another. A failed build in SetUp is fatal, and the test body is then skipped.
class NavAgentTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(world.Build(FlatFloor(12, 6))); }

  NavWorld world;
  AgentParams params;
};

TEST_F(NavAgentTest, AgentReachesDestinationOnOpenFloor) {
  const AgentId agent = world.AddAgent({1, 0, 1}, params);
  const glm::vec3 goal{10, 0, 5};
  ASSERT_TRUE(world.SetDestination(agent, goal));
  EXPECT_LT(GroundDistance(*world.AgentDestination(agent), goal), 0.01f);

  const int frames = StepUntilArrived(world, agent, goal, 10.0f);
  // A positive count means the agent arrived within the 10 seconds. The lower bound below is the
  // straight distance, about 9.85 units, covered at full speed all the way.
  ASSERT_GT(frames, 0);
  // It walked there at its own speed, it did not jump.
  EXPECT_GE(frames * kDt, GroundDistance({1, 0, 1}, goal) / params.maxSpeed);
  // Arrival is seen while the agent may still be moving, so it gets 60 more frames to settle
  // before its speed is checked. The path is kept after arrival and is not cleared.
  StepFrames(world, 60);
  EXPECT_TRUE(world.HasPath(agent));
  EXPECT_LT(*world.RemainingDistance(agent), 0.1f);
  EXPECT_LT(glm::length(*world.AgentVelocity(agent)), 0.1f);
  // The mesh surface of a floor at y = 0 is at y = 0.
  EXPECT_NEAR(world.AgentPosition(agent)->y, 0.0f, 0.01f);
}

TEST_F(NavAgentTest, RemainingDistanceShrinksAsTheAgentWalks) {
  const AgentId agent = world.AddAgent({1, 0, 3}, params);
  ASSERT_TRUE(world.SetDestination(agent, {11, 0, 3}));
  world.Update(kDt);
  ASSERT_TRUE(world.RemainingDistance(agent).has_value());
  const float start = *world.RemainingDistance(agent);
  // The tolerance leaves room for the movement of the one update already made.
  EXPECT_NEAR(start, 10.0f, 0.1f);
  StepFrames(world, 60);
  // The route is a straight line along x, so what remains must equal the gap to the goal: an agent
  // at x = 4 has to report 7.
  EXPECT_NEAR(*world.RemainingDistance(agent), 11.0f - world.AgentPosition(agent)->x, 0.05f);
  EXPECT_LT(*world.RemainingDistance(agent), start - 2.0f);
}

// The name becomes part of the test's name, so it has to be unique within its suite and made of
// letters, digits and underscores.
struct OffMeshCase {
  const char* name;
  glm::vec3 destination;
};

class NavAgentOffMeshTest : public NavAgentTest, public testing::WithParamInterface<OffMeshCase> {};

TEST_P(NavAgentOffMeshTest, DestinationOffTheMeshIsRefusedAndTheWalkIsKept) {
  const AgentId agent = world.AddAgent({1, 0, 3}, params);
  // A valid walk is set first, so that the refused call has something it could wrongly overwrite.
  ASSERT_TRUE(world.SetDestination(agent, {2, 0, 3}));
  EXPECT_FALSE(world.SetDestination(agent, GetParam().destination));
  EXPECT_LT(GroundDistance(*world.AgentDestination(agent), {2, 0, 3}), 0.01f);
  EXPECT_GT(StepUntilArrived(world, agent, {2, 0, 3}, 3.0f), 0);
}

// The cases leave the mesh sideways, upwards and downwards. The one at z = -0.8 is refused while z
// = -0.2 is accepted by the snapping test, so the two bracket how far the search reaches beyond
// the edge.
INSTANTIATE_TEST_SUITE_P(Destinations, NavAgentOffMeshTest,
                         testing::Values(OffMeshCase{"FarBesideTheFloor", {20, 0, 3}},
                                         OffMeshCase{"JustPastTheSearchBox", {6, 0, -0.8f}},
                                         OffMeshCase{"HighAboveTheFloor", {6, 5, 3}},
                                         OffMeshCase{"BelowTheFloor", {6, -3, 3}}),
                         [](const testing::TestParamInfo<OffMeshCase>& info) { return std::string(info.param.name); });

TEST_F(NavAgentTest, DestinationJustOffTheEdgeSnapsOntoTheMesh) {
  const AgentId agent = world.AddAgent({6, 0, 3}, params);
  // The agent keeps the snapped point as its destination, not the point asked for: z = -0.2
  // becomes roughly agentRadius. The tolerance is slightly more than one 0.1 cell of the mesh.
  ASSERT_TRUE(world.SetDestination(agent, {6, 0, -0.2f}));
  // The walkable area keeps agentRadius from the floor's edge.
  EXPECT_NEAR(world.AgentDestination(agent)->z, world.Settings().agentRadius, 0.11f);
}

TEST_F(NavAgentTest, AgentWithoutDestinationStandsStill) {
  const AgentId agent = world.AddAgent({4, 0, 3}, params);
  StepFrames(world, 60);
  EXPECT_LT(GroundDistance(*world.AgentPosition(agent), {4, 0, 3}), 1e-4f);
  EXPECT_FALSE(world.HasPath(agent));
  EXPECT_FALSE(world.PathPending(agent));
  EXPECT_FALSE(world.RemainingDistance(agent).has_value());
}

// Zero frames stops the agent after it got its destination but before any update, when it has no
// speed to brake from. The other case stops it in motion.
struct StopCase {
  const char* name;
  int walkFramesBeforeStop;
};

class NavAgentStopTest : public NavAgentTest, public testing::WithParamInterface<StopCase> {};

TEST_P(NavAgentStopTest, StoppedAgentDoesNotMoveAndGoesOnWhenReleased) {
  const AgentId agent = world.AddAgent({1, 0, 3}, params);
  ASSERT_TRUE(world.SetDestination(agent, {11, 0, 3}));
  StepFrames(world, GetParam().walkFramesBeforeStop);
  ASSERT_TRUE(world.SetStopped(agent, true));
  EXPECT_TRUE(world.IsStopped(agent));
  // Braking from full speed takes maxSpeed / maxAcceleration seconds.
  StepFrames(world, static_cast<int>(params.maxSpeed / params.maxAcceleration / kDt) + 2);
  // The position is taken only after braking, because a stopped agent slows down at its
  // acceleration limit and does not halt on the spot. The two frames added above make up for the
  // fraction the cast cuts off.
  const glm::vec3 held = *world.AgentPosition(agent);
  StepFrames(world, 120);
  EXPECT_LT(GroundDistance(*world.AgentPosition(agent), held), 1e-4f);
  EXPECT_LT(glm::length(*world.AgentVelocity(agent)), 1e-3f);
  // Being more than 2 units short of the goal shows that the agent was held, and did not simply
  // arrive. Its path survives the stop, so releasing it needs no new destination.
  EXPECT_LT(held.x, 11.0f - 2.0f);
  EXPECT_TRUE(world.HasPath(agent));

  ASSERT_TRUE(world.SetStopped(agent, false));
  EXPECT_GT(StepUntilArrived(world, agent, {11, 0, 3}, 6.0f), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, NavAgentStopTest,
                         testing::Values(StopCase{"BeforeItsFirstStep", 0}, StopCase{"WhileWalking", 40}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(NavAgentTest, DisabledAgentStaysPutAndForgetsItsWalk) {
  const AgentId agent = world.AddAgent({1, 0, 3}, params);
  ASSERT_TRUE(world.SetDestination(agent, {11, 0, 3}));
  StepFrames(world, 30);
  ASSERT_TRUE(world.SetAgentEnabled(agent, false));
  const glm::vec3 held = *world.AgentPosition(agent);
  // The agent must really have been walking, or the checks below would pass for one that had no
  // movement to lose.
  EXPECT_GT(held.x, 1.5f);
  StepFrames(world, 60);
  // Exact equality is meant here: updates must not touch a disabled agent at all, and its velocity
  // is cleared at once, without braking.
  EXPECT_EQ(*world.AgentPosition(agent), held);
  EXPECT_EQ(*world.AgentVelocity(agent), glm::vec3(0.0f));
  EXPECT_FALSE(world.SetDestination(agent, {11, 0, 3}));
  EXPECT_FALSE(world.IsAgentOnMesh(agent));
  EXPECT_EQ(world.EnabledAgentCount(), 0);

  ASSERT_TRUE(world.SetAgentEnabled(agent, true));
  EXPECT_TRUE(world.IsAgentOnMesh(agent));
  // Enabling puts the agent back on the mesh where it stood but does not bring back the walk. It
  // stands for 30 frames until a new destination is set.
  EXPECT_FALSE(world.AgentDestination(agent).has_value());
  StepFrames(world, 30);
  EXPECT_LT(GroundDistance(*world.AgentPosition(agent), held), 1e-3f);
  ASSERT_TRUE(world.SetDestination(agent, {11, 0, 3}));
  EXPECT_GT(StepUntilArrived(world, agent, {11, 0, 3}, 5.0f), 0);
}

TEST_F(NavAgentTest, AgentWarpedWhileDisabledIsPlacedThereWhenEnabled) {
  const AgentId agent = world.AddAgent({1, 0, 3}, params);
  world.SetAgentEnabled(agent, false);
  ASSERT_TRUE(world.Warp(agent, {8, 0, 2}));
  // While disabled, the agent just takes the given position, hence the exact comparison. Once
  // enabled it is placed on the mesh, which may shift it slightly, so the later check has a
  // tolerance.
  EXPECT_EQ(*world.AgentPosition(agent), glm::vec3(8, 0, 2));
  world.SetAgentEnabled(agent, true);
  EXPECT_LT(GroundDistance(*world.AgentPosition(agent), {8, 0, 2}), 1e-3f);
}

TEST_F(NavAgentTest, WarpMovesAWalkingAgentAndDropsItsWalk) {
  const AgentId agent = world.AddAgent({1, 0, 3}, params);
  ASSERT_TRUE(world.SetDestination(agent, {11, 0, 3}));
  StepFrames(world, 10);
  ASSERT_TRUE(world.Warp(agent, {6, 0, 5}));
  EXPECT_LT(GroundDistance(*world.AgentPosition(agent), {6, 0, 5}), 1e-3f);
  EXPECT_FALSE(world.AgentDestination(agent).has_value());
  // The further frames would show any speed or path left over from the old walk, which would carry
  // the agent away from the warp target.
  StepFrames(world, 30);
  EXPECT_LT(GroundDistance(*world.AgentPosition(agent), {6, 0, 5}), 1e-3f);
}

TEST_F(NavAgentTest, AgentEnabledFarFromTheMeshStaysOffItUntilWarpedBack) {
  // A start far from the mesh is not an error: the agent gets a valid id and counts as enabled,
  // but it cannot take a destination and updates leave it exactly where it is.
  const AgentId agent = world.AddAgent({30, 0, 30}, params);
  EXPECT_TRUE(world.IsAgentEnabled(agent));
  EXPECT_FALSE(world.IsAgentOnMesh(agent));
  EXPECT_FALSE(world.SetDestination(agent, {5, 0, 3}));
  StepFrames(world, 10);
  EXPECT_EQ(*world.AgentPosition(agent), glm::vec3(30, 0, 30));

  ASSERT_TRUE(world.Warp(agent, {2, 0, 2}));
  EXPECT_TRUE(world.IsAgentOnMesh(agent));
  EXPECT_TRUE(world.SetDestination(agent, {5, 0, 3}));
}

TEST_F(NavAgentTest, RemovedAgentIdGoesStaleEvenWhenItsSlotIsReused) {
  const AgentId old = world.AddAgent({1, 0, 3}, params);
  ASSERT_TRUE(world.RemoveAgent(old));
  const AgentId fresh = world.AddAgent({5, 0, 3}, params);
  // The slot must really be reused, or the calls below would fail merely because the slot is
  // empty. With the same index, only the rest of the id can tell the two agents apart.
  ASSERT_EQ(fresh.index, old.index);

  EXPECT_FALSE(world.HasAgent(old));
  EXPECT_FALSE(world.RemoveAgent(old));
  EXPECT_FALSE(world.SetAgentEnabled(old, false));
  EXPECT_FALSE(world.SetDestination(old, {2, 0, 3}));
  EXPECT_FALSE(world.SetStopped(old, true));
  EXPECT_FALSE(world.Warp(old, {2, 0, 3}));
  EXPECT_FALSE(world.SetRadius(old, 0.1f));
  EXPECT_FALSE(world.AgentPosition(old).has_value());
  // A default-made id names no agent and gives an empty result, just as a stale one does.
  EXPECT_FALSE(world.AgentPosition(AgentId{}).has_value());
  // The new tenant saw none of that.
  EXPECT_TRUE(world.IsAgentEnabled(fresh));
  EXPECT_FALSE(world.IsStopped(fresh));
  EXPECT_LT(GroundDistance(*world.AgentPosition(fresh), {5, 0, 3}), 1e-3f);
  EXPECT_EQ(world.AgentCount(), 1);
}

struct BadParamsCase {
  const char* name;
  AgentParams params;
};

class NavAgentParamsTest : public NavAgentTest, public testing::WithParamInterface<BadParamsCase> {};

// The same limits guard adding an agent and changing one. A refused add returns a null id, and a
// refused change leaves the agent's former radius in place.
TEST_P(NavAgentParamsTest, AgentWithParamsOutOfLimitsIsRefused) {
  EXPECT_TRUE(world.AddAgent({1, 0, 1}, GetParam().params).IsNull());
  const AgentId agent = world.AddAgent({1, 0, 1}, params);
  EXPECT_FALSE(world.SetAgentParams(agent, GetParam().params));
  EXPECT_EQ(world.GetAgentParams(agent)->radius, params.radius);
}

// The values are radius, height, top speed, acceleration and avoidance, and each case breaks one
// of them. A radius of 0.6 is too large, while another test has 0.45 accepted by the same default
// settings.
INSTANTIATE_TEST_SUITE_P(Params, NavAgentParamsTest,
                         testing::Values(BadParamsCase{"ZeroRadius", {0.0f, 1.0f, 3.5f, 8.0f, AgentAvoidance::None}},
                                         BadParamsCase{"RadiusAboveMax", {0.6f, 1.0f, 3.5f, 8.0f, AgentAvoidance::None}},
                                         BadParamsCase{"ZeroHeight", {0.2f, 0.0f, 3.5f, 8.0f, AgentAvoidance::None}},
                                         BadParamsCase{"NegativeSpeed", {0.2f, 1.0f, -1.0f, 8.0f, AgentAvoidance::None}},
                                         BadParamsCase{"ZeroAcceleration", {0.2f, 1.0f, 3.5f, 0.0f, AgentAvoidance::None}}),
                         [](const testing::TestParamInfo<BadParamsCase>& info) { return std::string(info.param.name); });

// maxAgents limits the places in the crowd, not the number of agents. Each agent is disabled right
// after it is added and gives up its place, so 300 fit in a world with two places.
TEST(NavAgentPool, AnyNumberOfStandingAgentsCanBeRegistered) {
  NavMeshSettings settings;
  settings.maxAgents = 2;
  NavWorld world(settings);
  ASSERT_TRUE(world.Build(FlatFloor(6, 6)));
  std::vector<AgentId> ids;
  for (int i = 0; i < 300; ++i) {
    ids.push_back(world.AddAgent({1, 0, 1}, AgentParams{}));
    ASSERT_FALSE(ids.back().IsNull()) << "agent " << i;
    world.SetAgentEnabled(ids.back(), false);
  }
  EXPECT_EQ(world.AgentCount(), 300);
  EXPECT_EQ(world.CrowdAgentCount(), 0);
  // Each id reaches its own agent.
  world.Warp(ids[299], {4, 0, 4});
  EXPECT_LT(GroundDistance(*world.AgentPosition(ids[299]), {4, 0, 4}), 0.01f);
  EXPECT_LT(GroundDistance(*world.AgentPosition(ids[298]), {1, 0, 1}), 0.01f);
}

// Two places in the crowd; four agents want to walk.
class NavCrowdQueueTest : public testing::Test {
 protected:
  void SetUp() override {
    settings.maxAgents = 2;
    world = std::make_unique<NavWorld>(settings);
    ASSERT_TRUE(world->Build(FlatFloor(12, 6)));
    // Agents are admitted in the order they are added: the first two take the places and the last
    // two wait. They start one unit apart, at z = 1, 2, 3 and 4.
    for (int i = 0; i < 4; ++i) agents.push_back(world->AddAgent({1, 0, 1.0f + i}, AgentParams{}));
  }

  NavMeshSettings settings;
  std::unique_ptr<NavWorld> world;
  std::vector<AgentId> agents;
  // As a member, the capture exists before SetUp runs, so it also records the error logged while
  // the agents are being added.
  ScopedLogCapture log;
};

TEST_F(NavCrowdQueueTest, AgentsBeyondTheCrowdWaitStandingAndTheFullCrowdIsAnError) {
  EXPECT_EQ(world->CrowdAgentCount(), 2);
  EXPECT_EQ(world->WaitingAgentCount(), 2);
  EXPECT_TRUE(world->IsAgentInCrowd(agents[0]));
  EXPECT_FALSE(world->IsAgentInCrowd(agents[2]));
  // One error when the crowd fills, not one per waiting agent.
  EXPECT_EQ(log->Count("Navigation crowd full: 2 agents walk, more wait for a place"), 1);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Navigation crowd full: 2 agents walk, more wait for a place"));

  // A waiting agent accepts a destination but does not move, so after 30 frames it is still at its
  // start, z = 1 + 2 = 3.
  EXPECT_TRUE(world->SetDestination(agents[2], {10, 0, 3}));
  StepFrames(*world, 30);
  EXPECT_LT(GroundDistance(*world->AgentPosition(agents[2]), {1, 0, 3}), 0.01f);
}

TEST_F(NavCrowdQueueTest, AWaitingAgentTakesTheFirstFreedPlaceAndWalksTheDestinationItWasGiven) {
  const glm::vec3 goal{10, 0, 3};
  ASSERT_TRUE(world->SetDestination(agents[2], goal));
  // The place passes on within this call, with no update in between. agents[2] joined the queue
  // before agents[3], so it goes first, and the destination it got while waiting takes effect.
  world->SetAgentEnabled(agents[0], false);
  EXPECT_TRUE(world->IsAgentInCrowd(agents[2]));
  EXPECT_FALSE(world->IsAgentInCrowd(agents[3]));
  EXPECT_GT(StepUntilArrived(*world, agents[2], goal, 10.0f), 0);

  // A waiting agent that is disabled leaves the queue; removing a walker admits the next one.
  world->SetAgentEnabled(agents[3], false);
  world->RemoveAgent(agents[1]);
  // agents[2] is now the only walker, since agents[0] and agents[3] are disabled and agents[1] is
  // gone. One place is free, so enabling agents[3] admits it directly.
  EXPECT_EQ(world->CrowdAgentCount(), 1);
  EXPECT_EQ(world->WaitingAgentCount(), 0);
  world->SetAgentEnabled(agents[3], true);
  EXPECT_TRUE(world->IsAgentInCrowd(agents[3]));
}

// With two agents waiting, a warp that gave up the place even for a moment would let agents[2] in
// and leave the warped agent in the queue.
TEST_F(NavCrowdQueueTest, AWarpedWalkerKeepsItsPlace) {
  world->Warp(agents[0], {5, 0, 5});
  EXPECT_TRUE(world->IsAgentInCrowd(agents[0]));
  EXPECT_FALSE(world->IsAgentInCrowd(agents[2]));
  EXPECT_EQ(world->WaitingAgentCount(), 2);
}

TEST_F(NavAgentTest, ReadEnabledAgentsListsEachEnabledAgentWithItsLivePose) {
  const AgentId a = world.AddAgent({1, 0, 1}, params);
  const AgentId b = world.AddAgent({1, 0, 3}, params);
  const AgentId c = world.AddAgent({1, 0, 5}, params);
  world.SetAgentEnabled(b, false);
  world.SetDestination(a, {11, 0, 1});
  world.SetDestination(c, {11, 0, 5});
  StepFrames(world, 20);

  std::vector<AgentPose> poses(7);  // stale contents are replaced
  world.ReadEnabledAgents(poses);
  ASSERT_EQ(poses.size(), 2u);
  for (const AgentId id : {a, c}) {
    // Each pose is looked up by its id, so the test does not depend on the order of the list. The
    // speed check makes sure the poses come from agents in motion, not from ones at rest.
    const auto pose = std::find_if(poses.begin(), poses.end(), [&](const AgentPose& p) { return p.id == id; });
    ASSERT_NE(pose, poses.end());
    EXPECT_EQ(pose->position, *world.AgentPosition(id));
    EXPECT_EQ(pose->velocity, *world.AgentVelocity(id));
    EXPECT_GT(pose->velocity.x, 1.0f);
  }
}

struct AvoidanceCase {
  const char* name;
  AgentAvoidance avoidance;
};

class NavAvoidanceTest : public NavAgentTest, public testing::WithParamInterface<AvoidanceCase> {};

// Two agents walk head-on along the same line and swap ends.
TEST_P(NavAvoidanceTest, HeadOnAgentsBothArriveAndOnlyHighQualityKeepsThemApart) {
  params.radius = 0.3f;
  // Made with the other setting, so that SetAvoidance must reach the crowd.
  params.avoidance = GetParam().avoidance == AgentAvoidance::None ? AgentAvoidance::HighQuality : AgentAvoidance::None;
  const AgentId east = world.AddAgent({1, 0, 3}, params);
  const AgentId west = world.AddAgent({11, 0, 3}, params);
  for (const AgentId id : {east, west}) ASSERT_TRUE(world.SetAvoidance(id, GetParam().avoidance));
  ASSERT_TRUE(world.SetDestination(east, {11, 0, 3}));
  ASSERT_TRUE(world.SetDestination(west, {1, 0, 3}));

  // The minimum starts far above any distance on this floor. Arrivals are remembered once seen,
  // because an agent may drift from its goal again while the other is still walking.
  float closest = 1e9f;
  bool eastHome = false;
  bool westHome = false;
  for (int frame = 0; frame < 900 && !(eastHome && westHome); ++frame) {
    world.Update(kDt);
    const glm::vec3 e = *world.AgentPosition(east);
    const glm::vec3 w = *world.AgentPosition(west);
    closest = std::min(closest, GroundDistance(e, w));
    eastHome = eastHome || GroundDistance(e, {11, 0, 3}) < 0.1f;
    westHome = westHome || GroundDistance(w, {1, 0, 3}) < 0.1f;
  }
  EXPECT_TRUE(eastHome);
  EXPECT_TRUE(westHome);
  // Two radii of 0.3 touch at 0.6. With avoidance the gap must stay above 0.57, allowing a slight
  // overlap; without it the agents must come closer than 0.3, which means they walk through each
  // other.
  const float touching = 2.0f * params.radius;
  if (GetParam().avoidance == AgentAvoidance::HighQuality) {
    EXPECT_GT(closest, 0.95f * touching);
  } else {
    EXPECT_LT(closest, 0.5f * touching);
  }
}

INSTANTIATE_TEST_SUITE_P(Avoidance, NavAvoidanceTest,
                         testing::Values(AvoidanceCase{"None", AgentAvoidance::None},
                                         AvoidanceCase{"HighQuality", AgentAvoidance::HighQuality}),
                         [](const testing::TestParamInfo<AvoidanceCase>& info) { return std::string(info.param.name); });

TEST_F(NavAgentTest, RadiusSetOnWalkingAgentsKeepsThemThatFarApart) {
  params.radius = 0.05f;
  const AgentId east = world.AddAgent({1, 0, 3}, params);
  const AgentId west = world.AddAgent({11, 0, 3}, params);
  world.SetDestination(east, {11, 0, 3});
  world.SetDestination(west, {1, 0, 3});
  // After 10 frames the agents are walking but still far apart, so the new radius has to reach
  // agents already in the crowd before they meet.
  StepFrames(world, 10);
  ASSERT_TRUE(world.SetRadius(east, 0.45f));
  ASSERT_TRUE(world.SetRadius(west, 0.45f));
  // The refused zero must leave the 0.45 set just before it.
  EXPECT_FALSE(world.SetRadius(west, 0.0f));
  EXPECT_EQ(world.GetAgentParams(west)->radius, 0.45f);

  float closest = 1e9f;
  for (int frame = 0; frame < 300; ++frame) {
    world.Update(kDt);
    closest = std::min(closest, GroundDistance(*world.AgentPosition(east), *world.AgentPosition(west)));
  }
  // Two radii of 0.45 make 0.9, so the gap must stay above 0.855. With the first radius of 0.05
  // they could pass at about 0.1.
  EXPECT_GT(closest, 0.95f * 0.9f);
}

TEST_F(NavAgentTest, TimeStepOfZeroMovesNothing) {
  const AgentId agent = world.AddAgent({1, 0, 3}, params);
  world.SetDestination(agent, {11, 0, 3});
  // The agent has a destination, so only the zero step holds it back. A position turned into NaN
  // by dividing by that step would fail the check too, as NaN compares less than nothing.
  for (int i = 0; i < 30; ++i) world.Update(0.0f);
  EXPECT_LT(GroundDistance(*world.AgentPosition(agent), {1, 0, 3}), 1e-4f);
}

}  // namespace
}  // namespace curbside
