// The two navigation back ends, Detour linked in (desktop, headless) and the browser's
// recast-navigation module (web build, these tests run in node), walk the same scenes alike.
// nav-reference.json beside this file holds the walks of Detour linked in; each build walks the
// scenes again and must agree with it within the scene's tolerance (below).
//
// A change to the navigation that moves the walks on purpose writes the file again, from the
// desktop build:
//   CURBSIDE_WRITE_NAV_REFERENCE=1 build/tests/platform_tests --gtest_filter='NavBackendAgreement*'
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "NavTestWorld.h"

namespace curbside {
namespace {

using navtest::FlatFloor;
using navtest::GroundDistance;
using navtest::kDt;

// How far the back ends may differ: where an agent stands at each sample (every kSampleFrames
// frames, on the ground plane), the frame it arrives on, and lengths measured along the mesh or
// between agents (remaining distance, closest approach).
struct Tolerance {
  std::optional<float> position;  // world units; none: where they walk is not compared
  int arrival;                    // frames
  float length;                   // world units
};
// On open floor and in a crowd both run the same Detour on the same mesh: float rounding only.
constexpr Tolerance kSameMesh{0.01f, 1, 0.01f};
// Round box obstacles the two tile caches cut the mesh up to a cell (0.1) apart, so a walk may
// take its corner wider and swing further past its goal: up to two agent radii.
constexpr Tolerance kRoundObstacles{0.4f, 5, 0.4f};
// A crowd among obstacles magnifies that cell: walkers may take other gaps and give way in
// another order. Each still arrives, within a second of the other back end.
constexpr Tolerance kCrowdRoundObstacles{std::nullopt, 60, 0.4f};

constexpr int kSampleFrames = 10;
constexpr float kArrivedWithin = 0.1f;  // world units from the goal

// Joined as paths: GCC 12 warns falsely (stringop-overread) on string + literal for some source
// folder lengths, which stopped the build of a checkout in such a folder.
std::string ReferencePath() {
  return (std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests/platform/navigation/nav-reference.json").string();
}

// One walker of a scene: where it starts and where it is sent.
struct Walker {
  glm::vec3 start;
  glm::vec3 goal;
  AgentParams params;
};

// What a scene did: for each walker its samples ([x, z]) and arrival frame (-1: never), and the
// lengths the scene measured on the way, by name.
nlohmann::json Walk(NavWorld& world, const std::vector<Walker>& walkers, int frames,
                    const std::function<void(int frame, const std::vector<AgentId>& ids, nlohmann::json& lengths)>&
                        measure = {}) {
  std::vector<AgentId> ids;
  for (const Walker& w : walkers) {
    ids.push_back(world.AddAgent(w.start, w.params));
    EXPECT_TRUE(world.SetDestination(ids.back(), w.goal));
  }
  nlohmann::json agents = nlohmann::json::array();
  for (std::size_t i = 0; i < walkers.size(); ++i) agents.push_back({{"arrival", -1}, {"samples", nlohmann::json::array()}});
  nlohmann::json lengths = nlohmann::json::object();
  for (int frame = 1; frame <= frames; ++frame) {
    world.Update(kDt);
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      const glm::vec3 p = *world.AgentPosition(ids[i]);
      nlohmann::json& agent = agents[i];
      if (frame % kSampleFrames == 0) agent["samples"].push_back({p.x, p.z});
      if (agent["arrival"] == -1 && GroundDistance(p, walkers[i].goal) < kArrivedWithin) agent["arrival"] = frame;
    }
    if (measure) measure(frame, ids, lengths);
  }
  return {{"agents", agents}, {"lengths", lengths}};
}

nlohmann::json OpenFloor() {
  NavWorld world;
  EXPECT_TRUE(world.Build(FlatFloor(12, 6)));
  const Walker walker{{1, 0, 1}, {10, 0, 5}, {}};
  return Walk(world, {walker}, 240, [&](int frame, const std::vector<AgentId>& ids, nlohmann::json& lengths) {
    if (frame == 30) lengths["remaining_at_30"] = *world.RemainingDistance(ids[0]);
  });
}

// A wall across most of the floor: the walk goes round its open end.
nlohmann::json AroundAWall() {
  NavWorld world;
  EXPECT_TRUE(world.Build(FlatFloor(12, 8)));
  world.AddBoxObstacle({6, 0.5f, 3}, {0.3f, 0.5f, 3});
  world.FlushObstacles();
  return Walk(world, {{{2, 0, 2}, {10, 0, 2}, {}}}, 360,
              [&](int frame, const std::vector<AgentId>& ids, nlohmann::json& lengths) {
                if (frame == 1) lengths["remaining_at_1"] = *world.RemainingDistance(ids[0]);
              });
}

// Two walkers head-on along one line, steering round each other.
nlohmann::json HeadOn() {
  NavWorld world;
  EXPECT_TRUE(world.Build(FlatFloor(12, 6)));
  AgentParams params;
  params.radius = 0.3f;
  const std::vector<Walker> walkers{{{1, 0, 3}, {11, 0, 3}, params}, {{11, 0, 3}, {1, 0, 3}, params}};
  float closest = 1e9f;
  return Walk(world, walkers, 420, [&](int, const std::vector<AgentId>& ids, nlohmann::json& lengths) {
    closest = std::min(closest, GroundDistance(*world.AgentPosition(ids[0]), *world.AgentPosition(ids[1])));
    lengths["closest"] = closest;
  });
}

// A group of six from a stack's corner to six places in a row, as passengers walk to the bus.
nlohmann::json GroupToTheBus() {
  NavWorld world;
  EXPECT_TRUE(world.Build(FlatFloor(12, 8)));
  std::vector<Walker> walkers;
  for (int i = 0; i < 6; ++i) {
    walkers.push_back({{1.5f + 0.5f * static_cast<float>(i % 3), 0, 1.5f + 0.5f * static_cast<float>(i / 3)},
                       {7.0f + 0.6f * static_cast<float>(i), 0, 6.5f},
                       {}});
  }
  return Walk(world, walkers, 480);
}

// Four boxes in a row with gaps between them, as the stacks of a board stand, and a group of
// four walking from behind them through the gaps to the front.
nlohmann::json ThroughTheStacks() {
  NavWorld world;
  EXPECT_TRUE(world.Build(FlatFloor(10, 8)));
  for (int i = 0; i < 4; ++i) world.AddBoxObstacle({2.0f + 2.0f * static_cast<float>(i), 0.5f, 4}, {0.6f, 0.5f, 0.6f});
  world.FlushObstacles();
  std::vector<Walker> walkers;
  for (int i = 0; i < 4; ++i) {
    walkers.push_back({{2.5f + 1.5f * static_cast<float>(i), 0, 6.5f}, {3.0f + 1.2f * static_cast<float>(i), 0, 1.0f}, {}});
  }
  return Walk(world, walkers, 360);
}

struct WalkScene {
  const char* name;
  nlohmann::json (*walk)();
  Tolerance tolerance;
};

const WalkScene kScenes[] = {
    {"open_floor", OpenFloor, kSameMesh},
    {"head_on", HeadOn, kSameMesh},
    {"group_to_the_bus", GroupToTheBus, kSameMesh},
    {"around_a_wall", AroundAWall, kRoundObstacles},
    {"through_the_stacks", ThroughTheStacks, kCrowdRoundObstacles},
};

void ExpectAgrees(const std::string& scene, const nlohmann::json& walked, const nlohmann::json& reference,
                  const Tolerance& tolerance) {
  ASSERT_EQ(walked["agents"].size(), reference["agents"].size()) << scene;
  for (std::size_t i = 0; i < reference["agents"].size(); ++i) {
    const nlohmann::json& got = walked["agents"][i];
    const nlohmann::json& want = reference["agents"][i];
    const std::string who = scene + " agent " + std::to_string(i);
    ASSERT_NE(want["arrival"].get<int>(), -1) << who << ": the reference never arrived";
    ASSERT_NE(got["arrival"].get<int>(), -1) << who << ": never arrived";
    EXPECT_LE(std::abs(got["arrival"].get<int>() - want["arrival"].get<int>()), tolerance.arrival)
        << who << ": arrived on frame " << got["arrival"] << ", the reference on " << want["arrival"];
    ASSERT_EQ(got["samples"].size(), want["samples"].size()) << who;
    if (!tolerance.position) continue;
    for (std::size_t s = 0; s < want["samples"].size(); ++s) {
      const glm::vec3 a{got["samples"][s][0].get<float>(), 0, got["samples"][s][1].get<float>()};
      const glm::vec3 b{want["samples"][s][0].get<float>(), 0, want["samples"][s][1].get<float>()};
      EXPECT_LE(GroundDistance(a, b), *tolerance.position)
          << who << " at frame " << (s + 1) * kSampleFrames << ": at " << got["samples"][s] << ", the reference at "
          << want["samples"][s];
    }
  }
  ASSERT_EQ(walked["lengths"].size(), reference["lengths"].size()) << scene;
  for (const auto& [name, want] : reference["lengths"].items()) {
    ASSERT_TRUE(walked["lengths"].contains(name)) << scene << ": " << name;
    EXPECT_NEAR(walked["lengths"][name].get<float>(), want.get<float>(), tolerance.length) << scene << ": " << name;
  }
}

TEST(NavBackendAgreement, EverySceneWalksAsTheReferenceWalkedItWithinItsTolerance) {
  nlohmann::json walked;
  for (const WalkScene& scene : kScenes) walked[scene.name] = scene.walk();
  if (const char* write = std::getenv("CURBSIDE_WRITE_NAV_REFERENCE"); write && std::string(write) == "1") {
    std::ofstream(ReferencePath()) << walked.dump(1) << "\n";
    GTEST_SKIP() << "wrote " << ReferencePath();
  }
  std::ifstream in(ReferencePath());
  ASSERT_TRUE(in) << ReferencePath() << ": cannot open";
  const nlohmann::json reference = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  ASSERT_FALSE(reference.is_discarded()) << ReferencePath() << ": not JSON";
  for (const WalkScene& scene : kScenes) {
    ASSERT_TRUE(reference.contains(scene.name)) << ReferencePath() << ": no scene " << scene.name;
    ExpectAgrees(scene.name, walked[scene.name], reference[scene.name], scene.tolerance);
  }
}

}  // namespace
}  // namespace curbside
