/*
 * Checks what a world does when its mesh is built, refused or built again. Floors and settings are
 * run as tables of cases, each naming a piece of text that the failure message must contain. The
 * other tests add agents and obstacles before, between or after builds and then probe the mesh or
 * walk across it. Agents and obstacles belong to the world and not to one mesh, which is why they
 * can come before the first Build and an agent can keep walking after a later one.
 */
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "NavTestWorld.h"

namespace curbside {
namespace {

using navtest::FlatFloor;
using navtest::GroundDistance;
using navtest::StepUntilArrived;

// The floor is made by a function so that it is built inside the running test, where the
// expectation in QuadFloor can report. The error is a fragment to look for, not the whole message.
struct FloorCase {
  const char* name;
  std::function<NavFloor()> make;
  const char* error;  // nullptr: the build succeeds
};

NavFloor QuadFloor(bool facingUp) {
  // Both floors share these corners and differ only in index order, so the downward case fails for
  // its facing and nothing else.
  const glm::vec3 corners[] = {{0, 0, 0}, {6, 0, 0}, {6, 0, 6}, {0, 0, 6}};
  // (b - a) x (c - a) points up for 0, 3, 2 and down for 0, 1, 2.
  const int up[] = {0, 3, 2, 0, 2, 1};
  const int down[] = {0, 1, 2, 0, 2, 3};
  NavFloor floor;
  EXPECT_TRUE(floor.AddTriangles(corners, facingUp ? std::span<const int>(up) : std::span<const int>(down)));
  return floor;
}

class NavWorldFloorTest : public testing::TestWithParam<FloorCase> {};

TEST_P(NavWorldFloorTest, BuildSucceedsOnlyOnFloorsWithWalkableGround) {
  NavWorld world;
  const NavStatus status = world.Build(GetParam().make());
  if (GetParam().error == nullptr) {
    EXPECT_TRUE(status) << status.Message();
    EXPECT_TRUE(world.IsBuilt());
    // The middle of the 6 x 6 floors, away from their edges.
    EXPECT_TRUE(world.NearestPointOnMesh({3, 0, 3}, {0.1f, 0.5f, 0.1f}).has_value());
  } else {
    EXPECT_FALSE(status);
    // The fragments tell the failures apart: "no walkable area" does not contain "no area", so a
    // wall and a steep ramp cannot pass for each other.
    EXPECT_NE(status.Message().find(GetParam().error), std::string::npos) << status.Message();
    EXPECT_FALSE(world.IsBuilt());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Floors, NavWorldFloorTest,
    testing::Values(FloorCase{"Empty", [] { return NavFloor{}; }, "no triangles"},
                    FloorCase{"Slab", [] { return FlatFloor(6, 6); }, nullptr},
                    FloorCase{"UpwardTriangles", [] { return QuadFloor(true); }, nullptr},
                    FloorCase{"DownwardTriangles", [] { return QuadFloor(false); }, "no walkable area"},
                    FloorCase{"WallOnly",
                              [] {
                                NavFloor floor;
                                // The box has no depth in z, so seen from above it covers no
                                // ground, though it does add triangles.
                                floor.AddBox({0, 0, 0}, {6, 3, 0});
                                return floor;
                              },
                              "no area"},
                    FloorCase{"SteepRamp",
                              [] {
                                // The ramp climbs 4 over a run of 1, about 76 degrees. It is wound
                                // to face upwards like QuadFloor's upward case, so its slope is
                                // what rules it out.
                                const glm::vec3 corners[] = {{0, 0, 0}, {1, 4, 0}, {1, 4, 6}, {0, 0, 6}};
                                const int tris[] = {0, 3, 2, 0, 2, 1};
                                NavFloor floor;
                                floor.AddTriangles(corners, tris);
                                return floor;
                              },
                              "no walkable area"}),
    [](const testing::TestParamInfo<FloorCase>& info) { return std::string(info.param.name); });

TEST(NavWorldBuild, WorldWithoutMeshAnswersCallsWithoutCrashing) {
  NavWorld world;
  // An empty floor is refused, which leaves the world without a mesh for the calls below.
  ASSERT_FALSE(world.Build(NavFloor{}));
  const AgentId agent = world.AddAgent({1, 0, 1}, AgentParams{});
  ASSERT_FALSE(agent.IsNull());
  EXPECT_FALSE(world.IsAgentOnMesh(agent));
  EXPECT_FALSE(world.SetDestination(agent, {2, 0, 2}));
  const ObstacleId obstacle = world.AddBoxObstacle({1, 0.5f, 1}, {0.5f, 0.5f, 0.5f});
  // Ids and switches are kept by the world itself, so they work without a mesh; whatever needs
  // walkable ground reports failure instead.
  EXPECT_TRUE(world.SetObstacleEnabled(obstacle, false));
  world.Update(navtest::kDt);
  world.FlushObstacles();
  // Exact equality is intended: neither adding the agent nor updating may shift it when there is
  // no mesh to place it on.
  EXPECT_EQ(*world.AgentPosition(agent), glm::vec3(1, 0, 1));
  EXPECT_FALSE(world.NearestPointOnMesh({1, 0, 1}, {1, 1, 1}).has_value());
}

TEST(NavFloor, RejectsBadGeometryWithoutAddingAnything) {
  const glm::vec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
  NavFloor floor;
  // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
  const int outOfRange[] = {0, 1, 3};
  NavStatus status = floor.AddTriangles(corners, outOfRange);
  EXPECT_NE(status.Message().find("triangle 0 uses vertex 3 of 3"), std::string::npos) << status.Message();
  // Two indices do not make a whole triangle.
  const int partial[] = {0, 1};
  EXPECT_FALSE(floor.AddTriangles(corners, partial));
  const glm::vec3 notFinite[] = {{0, 0, 0}, {1, NAN, 0}, {1, 0, 1}};
  const int tri[] = {0, 1, 2};
  EXPECT_FALSE(floor.AddTriangles(notFinite, tri));
  // The first corner's x of 1 lies beyond the second's 0. AddBox wants the lower corner first and
  // does not swap them.
  EXPECT_FALSE(floor.AddBox({1, 0, 0}, {0, 1, 1}));
  // Checked after all the refusals, so vertices left behind by any one of them would show here.
  EXPECT_TRUE(floor.Empty());
  EXPECT_EQ(floor.VertexCount(), 0);
}

// The field name serves both as the text expected in the message and as the name of the test.
struct SettingsCase {
  const char* field;
  std::function<void(NavMeshSettings&)> breakIt;
};

class NavWorldSettingsTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(NavWorldSettingsTest, BuildNamesTheSettingOutOfItsLimits) {
  NavMeshSettings settings;
  // Each case spoils one setting and leaves the rest at their defaults, so the message has a
  // single setting to name.
  GetParam().breakIt(settings);
  NavWorld world(settings);
  // The constructor has no way to report bad settings, so the refusal is looked for in Build's
  // status.
  const NavStatus status = world.Build(FlatFloor(4, 4));
  EXPECT_FALSE(status);
  EXPECT_NE(status.Message().find(GetParam().field), std::string::npos) << status.Message();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, NavWorldSettingsTest,
    testing::Values(SettingsCase{"cellSize", [](NavMeshSettings& s) { s.cellSize = 0; }},
                    SettingsCase{"agentHeight", [](NavMeshSettings& s) { s.agentHeight = 0.1f; }},
                    SettingsCase{"agentMaxSlopeDegrees", [](NavMeshSettings& s) { s.agentMaxSlopeDegrees = 90; }},
                    SettingsCase{"tileSizeCells", [](NavMeshSettings& s) { s.tileSizeCells = 250; }},
                    SettingsCase{"maxAgents", [](NavMeshSettings& s) { s.maxAgents = 0; }},
                    SettingsCase{"destinationSearchExtents",
                                 [](NavMeshSettings& s) { s.destinationSearchExtents.y = -1; }}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.field); });

TEST(NavWorldBuild, FloorTooLargeForTheTileGridIsRefused) {
  NavMeshSettings settings;
  // A tile is 8 cells wide, so 400 units need 50 / cellSize tiles along each side, and the total
  // grows with the square of that.
  settings.tileSizeCells = 8;
  NavWorld world(settings);
  const NavStatus status = world.Build(FlatFloor(400, 400));
  EXPECT_NE(status.Message().find("tile layers"), std::string::npos) << status.Message();
}

TEST(NavWorldBuild, AgentsAndObstaclesAddedBeforeBuildTakeEffectOnTheNewMesh) {
  NavWorld world;
  const AgentId agent = world.AddAgent({1, 0, 3}, AgentParams{});
  const ObstacleId obstacle = world.AddBoxObstacle({5, 0.5f, 3}, {0.5f, 0.5f, 0.5f});
  ASSERT_TRUE(world.Build(FlatFloor(10, 6)));

  EXPECT_TRUE(world.IsAgentOnMesh(agent));
  EXPECT_LT(GroundDistance(*world.AgentPosition(agent), {1, 0, 3}), 0.01f);
  // The box is cut in before the first Update.
  EXPECT_FALSE(world.ObstaclesPending());
  // The probe reaches 0.6, beyond the box's half size of 0.5, so it finds nothing only if the cut
  // is wider than the box itself.
  EXPECT_FALSE(world.NearestPointOnMesh({5, 0, 3}, {0.6f, 1, 0.6f}).has_value());
  EXPECT_TRUE(world.IsObstacleEnabled(obstacle));
}

TEST(NavWorldBuild, RebuildKeepsAWalkingAgentAndItsDestination) {
  NavWorld world;
  ASSERT_TRUE(world.Build(FlatFloor(10, 6)));
  const AgentId agent = world.AddAgent({1, 0, 3}, AgentParams{});
  ASSERT_TRUE(world.SetDestination(agent, {9, 0, 3}));
  navtest::StepFrames(world, 30);
  const glm::vec3 before = *world.AgentPosition(agent);

  // The new floor contains the whole of the old one, so the agent's position and its destination
  // both still lie on walkable ground.
  ASSERT_TRUE(world.Build(FlatFloor(12, 6)));
  EXPECT_LT(GroundDistance(*world.AgentPosition(agent), before), 0.01f);
  ASSERT_TRUE(world.AgentDestination(agent).has_value());
  EXPECT_GT(StepUntilArrived(world, agent, {9, 0, 3}, 5.0f), 0);
}

// Two slabs with a gap from x = 4 to x = 6 between them, or one slab without it; the same size.
NavFloor SlabsWithGap(bool gap) {
  NavFloor floor;
  if (!gap) return FlatFloor(10, 6);
  // The outer edges match the single slab, x 0 to 10 and z 0 to 6, so a leftover from the previous
  // floor would not give itself away by its size.
  floor.AddBox({0.0f, -0.2f, 0.0f}, {4.0f, 0.0f, 6.0f});
  floor.AddBox({6.0f, -0.2f, 0.0f}, {10.0f, 0.0f, 6.0f});
  return floor;
}

// The frames a fresh agent takes from one end of the world to the other, and where it stands.
std::pair<int, glm::vec3> WalkAcross(NavWorld& world) {
  // A new agent for each call keeps speed and path from an earlier walk out of the result. Its
  // position has to be read before it is removed.
  const AgentId agent = world.AddAgent({1, 0, 3}, AgentParams{});
  EXPECT_TRUE(world.SetDestination(agent, {9, 0, 1}));
  const int frames = StepUntilArrived(world, agent, {9, 0, 1}, 10.0f);
  const glm::vec3 end = *world.AgentPosition(agent);
  world.RemoveAgent(agent);
  return {frames, end};
}

TEST(NavWorldBuild, EachRebuildFollowsItsOwnFloor) {
  NavWorld world;
  const glm::vec3 inGap{5, 0, 3};
  // Alternating the shapes makes the gap both appear and disappear, so ground kept from the build
  // before fails in either direction.
  for (const bool gap : {true, false, true, false}) {
    ASSERT_TRUE(world.Build(SlabsWithGap(gap)));
    EXPECT_EQ(world.NearestPointOnMesh(inGap, {0.3f, 0.5f, 0.3f}).has_value(), !gap) << "gap " << gap;
  }
}

TEST(NavWorldBuild, MeshBuiltAgainOnTheSameFloorWalksAsAFreshOne) {
  NavWorld fresh;
  ASSERT_TRUE(fresh.Build(SlabsWithGap(false)));
  const auto [freshFrames, freshEnd] = WalkAcross(fresh);
  // Without this, two walks that never arrive would both return -1 and compare as equal.
  ASSERT_GT(freshFrames, 0);

  NavWorld rebuilt;
  // The build in the middle has the gap; anything it left behind could alter the walk on the last
  // mesh.
  for (const bool gap : {false, true, false}) ASSERT_TRUE(rebuilt.Build(SlabsWithGap(gap)));
  const auto [frames, end] = WalkAcross(rebuilt);
  // Frame count and end position must match exactly, so this also relies on equal steps giving
  // equal walks.
  EXPECT_EQ(frames, freshFrames);
  EXPECT_EQ(end, freshEnd);
}

}  // namespace
}  // namespace curbside
