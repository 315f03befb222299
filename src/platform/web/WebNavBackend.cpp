/*
 * Carries navigation calls from the game to the page's JavaScript module and turns its plain
 * numbers and strings back into the game's result types. BuildMesh comes first: it packs the
 * settings and floor into flat arrays, has the module build the mesh and sets built_. The crowd,
 * agent, obstacle and query methods test that flag and give a neutral or failed result without it.
 * Larger inputs and outputs cross as pointers into the wasm heap, so the order of floats on both
 * sides must match.
 */
#include "platform/web/WebNavBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/common.hpp>

#include "platform/navigation/NavFloor.h"
#include "platform/navigation/NavTileGrid.h"

namespace curbside {

namespace {

// clang-format off
// The page's navigation object (web/nav.mjs), set before main runs.
EM_JS(int, curbside_nav_ready, (), { return Module.curbsideNav ? 1 : 0; });

// Builds the mesh; writes an error message (or nothing) into `error` (capacity bytes).
// `s`: cellSize, cellHeight, tileSizeCells, slope, agentHeight, agentClimb, agentRadius,
// maxEdgeError, maxLayers, maxObstacles, maxSearchNodes, then bounds min and max.
EM_JS(void, curbside_nav_build, (const float* vertices, int vertexFloats, const int* indices, int indexCount,
                                 const float* s, char* error, int capacity), {
  const f = (i) => HEAPF32[(s >> 2) + i];
  const message = Module.curbsideNav.buildMesh(
      HEAPF32.slice(vertices >> 2, (vertices >> 2) + vertexFloats),
      HEAP32.slice(indices >> 2, (indices >> 2) + indexCount), {
        cellSize: f(0), cellHeight: f(1), tileSizeCells: f(2), agentMaxSlopeDegrees: f(3),
        agentHeight: f(4), agentMaxClimb: f(5), agentRadius: f(6), maxEdgeErrorCells: f(7),
        maxLayersPerTile: f(8), maxObstacles: f(9), maxSearchNodes: f(10),
        boundsMin: [f(11), f(12), f(13)], boundsMax: [f(14), f(15), f(16)],
      });
  stringToUTF8(message, error, capacity);
});
// The helpers from here on use Module.curbsideNav without testing that it exists. Callers must
// check built_ first, which is set only after curbside_nav_ready has answered yes.
EM_JS(void, curbside_nav_clear, (), { Module.curbsideNav.clearMesh(); });
EM_JS(int, curbside_nav_polygons, (), { return Module.curbsideNav.polygonCount(); });
EM_JS(int, curbside_nav_rebuild, (int maxTiles), { return Module.curbsideNav.rebuildTiles(maxTiles) ? 1 : 0; });
// `io`: position and half extents in; the point (floats 0-2) and polygon (a double at byte 24) out.
EM_JS(int, curbside_nav_nearest, (float* io), {
  const f = HEAPF32.subarray(io >> 2, (io >> 2) + 6);
  const found = Module.curbsideNav.findNearest([f[0], f[1], f[2]], [f[3], f[4], f[5]]);
  if (!found) return 0;
  HEAPF64[(io >> 3) + 3] = found[0];
  f[0] = found[1]; f[1] = found[2]; f[2] = found[3];
  return 1;
});
// The answer carries two things in one double: a positive number is the obstacle's reference,
// while zero and negative numbers are failures that AddBoxObstacle tells apart.
EM_JS(double, curbside_nav_add_box, (float cx, float cy, float cz, float hx, float hy, float hz, float angle), {
  return Module.curbsideNav.addBoxObstacle([cx, cy, cz], [hx, hy, hz], angle);
});
EM_JS(int, curbside_nav_remove_box, (double ref), { return Module.curbsideNav.removeObstacle(ref); });
EM_JS(void, curbside_nav_create_crowd, (int maxAgents, float maxRadius, char* error, int capacity), {
  stringToUTF8(Module.curbsideNav.createCrowd(maxAgents, maxRadius), error, capacity);
});
EM_JS(void, curbside_nav_destroy_crowd, (), { Module.curbsideNav.destroyCrowd(); });
// `p`: position, then radius, height, acceleration, speed, query range, optimisation range,
// anticipate turns, avoid others.
EM_JS(int, curbside_nav_add_agent, (const float* p), {
  const f = (i) => HEAPF32[(p >> 2) + i];
  return Module.curbsideNav.addAgent([f(0), f(1), f(2)], {
    radius: f(3), height: f(4), maxAcceleration: f(5), maxSpeed: f(6), collisionQueryRange: f(7),
    pathOptimizationRange: f(8), anticipateTurns: f(9) !== 0, avoidOthers: f(10) !== 0 });
});
EM_JS(void, curbside_nav_agent_settings, (int index, const float* p), {
  const f = (i) => HEAPF32[(p >> 2) + i];
  Module.curbsideNav.setAgentSettings(index, {
    radius: f(3), height: f(4), maxAcceleration: f(5), maxSpeed: f(6), collisionQueryRange: f(7),
    pathOptimizationRange: f(8), anticipateTurns: f(9) !== 0, avoidOthers: f(10) !== 0 });
});
EM_JS(void, curbside_nav_remove_agent, (int index), { Module.curbsideNav.removeAgent(index); });
EM_JS(int, curbside_nav_move_to, (int index, double poly, float x, float y, float z), {
  return Module.curbsideNav.requestMoveTarget(index, poly, [x, y, z]) ? 1 : 0;
});
EM_JS(void, curbside_nav_reset_move, (int index), { Module.curbsideNav.resetMoveTarget(index); });
EM_JS(void, curbside_nav_update, (float dt), { Module.curbsideNav.updateCrowd(dt); });
// subarray gives a view of the same memory, not a copy, so what agentState writes lands directly
// in the caller's eight floats.
EM_JS(void, curbside_nav_agent_state, (int index, float* out), {
  Module.curbsideNav.agentState(index, HEAPF32.subarray(out >> 2, (out >> 2) + 8));
});
EM_JS(void, curbside_nav_read_agents, (const int* indices, int count, float* out), {
  Module.curbsideNav.readAgents(HEAP32.subarray(indices >> 2, (indices >> 2) + count),
                                HEAPF32.subarray(out >> 2, (out >> 2) + count * 6));
});
EM_JS(float, curbside_nav_remaining, (int index), { return Module.curbsideNav.remainingDistance(index); });
// clang-format on

constexpr int kErrorCapacity = 256;

// One total for the whole program rather than one per object, so it survives the end of a back
// end.
double millisecondsInside = 0.0;

// Adds the time until the end of the scope to millisecondsInside.
struct Timed {
  // The guard must be a named local, as in the methods below. An unnamed temporary would be
  // destroyed at once and measure next to nothing.
  double start = emscripten_get_now();
  ~Timed() { millisecondsInside += emscripten_get_now() - start; }
};

// The order is the one curbside_nav_add_agent and curbside_nav_agent_settings read by index:
// position at 0 to 2, settings from 3 on. Flags travel as 1 or 0 because the array holds only
// floats. A new setting has to be added here and in both helpers.
std::array<float, 11> AgentFloats(const glm::vec3& position, const NavAgentSettings& s) {
  return {position.x, position.y, position.z, s.radius, s.height, s.maxAcceleration, s.maxSpeed,
          s.collisionQueryRange, s.pathOptimizationRange, s.anticipateTurns ? 1.0f : 0.0f,
          s.avoidOthers ? 1.0f : 0.0f};
}

}  // namespace

WebNavBackend::WebNavBackend() = default;

WebNavBackend::~WebNavBackend() { ClearMesh(); }

NavStatus WebNavBackend::BuildMesh(const NavFloor& floor, const NavMeshSettings& settings) {
  const Timed timed;
  // The old mesh goes before anything is checked, so a build that fails for whatever reason leaves
  // no mesh rather than the previous one.
  ClearMesh();
  if (!curbside_nav_ready()) return NavStatus::Error("navigation build: the page has no navigation module");
  if (NavStatus valid = settings.Validate(); !valid) return valid;
  NavTileGrid grid;
  if (NavStatus planned = NavTileGrid::Plan(floor, settings, grid); !planned) return planned;
  // Each place matches f(0) to f(16) in curbside_nav_build: eleven settings, then the grid's
  // origin at 11 to 13 and its top at 14 to 16. Whole numbers pass as floats, which are exact up
  // to 16777216.
  const std::array<float, 17> s = {settings.cellSize, settings.cellHeight, static_cast<float>(settings.tileSizeCells),
                                   settings.agentMaxSlopeDegrees, settings.agentHeight, settings.agentMaxClimb,
                                   settings.agentRadius, settings.maxEdgeErrorCells,
                                   static_cast<float>(settings.maxLayersPerTile),
                                   static_cast<float>(settings.maxObstacles),
                                   static_cast<float>(settings.maxSearchNodes), grid.origin.x, grid.origin.y,
                                   grid.origin.z, grid.top.x, grid.top.y, grid.top.z};
  std::array<char, kErrorCapacity> error{};
  // The helper copies both floor arrays with slice, so the module keeps no view of the floor's
  // memory after the call.
  curbside_nav_build(floor.Vertices().data(), static_cast<int>(floor.Vertices().size()), floor.Indices().data(),
                     static_cast<int>(floor.Indices().size()), s.data(), error.data(), kErrorCapacity);
  // An empty message means success. A longer one is cut to fit the 256 bytes with its closing
  // zero.
  if (error[0] != '\0') return NavStatus::Error(error.data());
  // Must be set before the count: PolygonCount answers 0 while the flag is false, and ClearMesh
  // would then skip the module and leave the empty mesh there.
  built_ = true;
  if (PolygonCount() == 0) {
    ClearMesh();
    return NavStatus::Error("navigation build: the floor has no walkable area");
  }
  return NavStatus::Ok();
}

void WebNavBackend::ClearMesh() {
  const Timed timed;
  // The flag makes a repeated call do nothing, and lets BuildMesh and the destructor call this
  // even on a page without the module.
  if (built_) curbside_nav_clear();
  built_ = false;
}

int WebNavBackend::PolygonCount() const {
  const Timed timed;
  return built_ ? curbside_nav_polygons() : 0;
}

bool WebNavBackend::RebuildTiles(int maxTiles) {
  const Timed timed;
  // Without a mesh the answer is true and the module is not asked.
  return !built_ || curbside_nav_rebuild(maxTiles) != 0;
}

// The buffer is 8-byte aligned because the helper finds the double by io >> 3, which drops the low
// bits. With io at 1024 the index is 128 + 3 = 131, byte 1048, which is 24 bytes in and so starts
// at io[6].
std::optional<NavPoint> WebNavBackend::FindNearest(const glm::vec3& position, const glm::vec3& halfExtents) const {
  const Timed timed;
  if (!built_) return std::nullopt;
  // Six floats in and out, then the polygon reference as a double at byte 24.
  alignas(8) std::array<float, 8> io = {position.x, position.y, position.z, halfExtents.x, halfExtents.y,
                                        halfExtents.z, 0.0f, 0.0f};
  if (!curbside_nav_nearest(io.data())) return std::nullopt;
  double poly = 0;
  // memcpy reads the double out of float storage, as a cast pointer would break the aliasing
  // rules.
  std::memcpy(&poly, &io[6], sizeof poly);
  // References cross as doubles, which hold whole numbers exactly up to 2^53.
  NavPoint point{static_cast<std::uint64_t>(poly), {io[0], io[1], io[2]}};
  // As on the desktop: only points really inside the box.
  const glm::vec3 offset = glm::abs(point.position - position);
  // The test is per axis and keeps points on the box's faces: with a half extent of 1, an offset
  // of 1 passes and 1.2 gives nullopt.
  if (offset.x > halfExtents.x || offset.y > halfExtents.y || offset.z > halfExtents.z) return std::nullopt;
  return point;
}

NavCacheResult WebNavBackend::AddBoxObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yRotation,
                                             std::uint64_t& ref) {
  const Timed timed;
  if (!built_) return NavCacheResult::Failed;
  const double added = curbside_nav_add_box(center.x, center.y, center.z, halfExtents.x, halfExtents.y,
                                            halfExtents.z, yRotation);
  // ref is written only on this path, so the caller's value stays as it was on Full or Failed.
  if (added > 0) {
    ref = static_cast<std::uint64_t>(added);
    return NavCacheResult::Done;
  }
  return added == 0 ? NavCacheResult::Full : NavCacheResult::Failed;
}

NavCacheResult WebNavBackend::RemoveObstacle(std::uint64_t ref) {
  const Timed timed;
  if (!built_) return NavCacheResult::Failed;
  // Here 0 means done, unlike in AddBoxObstacle, where 0 means full.
  switch (curbside_nav_remove_box(static_cast<double>(ref))) {
    case 0: return NavCacheResult::Done;
    case 1: return NavCacheResult::Full;
    default: return NavCacheResult::Failed;
  }
}

NavStatus WebNavBackend::CreateCrowd(int maxAgents, float maxAgentRadius) {
  const Timed timed;
  if (!built_) return NavStatus::Error("navigation build: could not create the crowd");
  std::array<char, kErrorCapacity> error{};
  curbside_nav_create_crowd(maxAgents, maxAgentRadius, error.data(), kErrorCapacity);
  if (error[0] != '\0') return NavStatus::Error(error.data());
  return NavStatus::Ok();
}

void WebNavBackend::DestroyCrowd() {
  const Timed timed;
  if (built_) curbside_nav_destroy_crowd();
}

int WebNavBackend::AddAgent(const glm::vec3& position, const NavAgentSettings& settings) {
  const Timed timed;
  // -1 stands for no agent.
  if (!built_) return -1;
  const auto p = AgentFloats(position, settings);
  return curbside_nav_add_agent(p.data());
}

void WebNavBackend::RemoveAgent(int index) {
  const Timed timed;
  if (built_) curbside_nav_remove_agent(index);
}

void WebNavBackend::SetAgentSettings(int index, const NavAgentSettings& settings) {
  const Timed timed;
  if (!built_) return;
  // The zero position only fills the first three places so that both helpers share one layout; the
  // settings helper never reads them.
  const auto p = AgentFloats({}, settings);
  curbside_nav_agent_settings(index, p.data());
}

bool WebNavBackend::RequestMoveTarget(int index, const NavPoint& target) {
  const Timed timed;
  // The && keeps the module from being called without a mesh, and the request then counts as
  // refused.
  return built_ && curbside_nav_move_to(index, static_cast<double>(target.poly), target.position.x,
                                        target.position.y, target.position.z) != 0;
}

void WebNavBackend::ResetMoveTarget(int index) {
  const Timed timed;
  if (built_) curbside_nav_reset_move(index);
}

void WebNavBackend::UpdateCrowd(float dt) {
  const Timed timed;
  if (built_) curbside_nav_update(dt);
}

NavAgentState WebNavBackend::AgentState(int index) const {
  const Timed timed;
  // Without a mesh the caller gets a default NavAgentState, not an error.
  if (!built_) return {};
  std::array<float, 8> v{};
  curbside_nav_agent_state(index, v.data());
  NavAgentState state;
  state.position = {v[0], v[1], v[2]};
  state.velocity = {v[3], v[4], v[5]};
  state.onMesh = v[6] != 0.0f;
  constexpr NavTargetState kStates[] = {NavTargetState::None, NavTargetState::Pending, NavTargetState::Valid,
                                        NavTargetState::Failed};
  // The module's number is an index into kStates, so the table's order matters. Clamping keeps the
  // index inside it: 2 gives Valid, 7 gives Failed and -1 gives None.
  state.target = kStates[std::clamp(static_cast<int>(v[7]), 0, 3)];
  return state;
}

void WebNavBackend::ReadAgents(std::span<const int> indices, std::span<float> out) const {
  const Timed timed;
  // On this return out keeps its old contents.
  if (!built_ || indices.empty()) return;
  // Each agent takes six floats, and only agents that fit whole are read: five indices with room
  // for 20 floats give min(5, 3) = 3, and the last two are left out.
  const int count = static_cast<int>(std::min(indices.size(), out.size() / 6));
  curbside_nav_read_agents(indices.data(), count, out.data());
}

std::optional<float> WebNavBackend::RemainingDistance(int index) const {
  const Timed timed;
  if (!built_) return std::nullopt;
  const float distance = curbside_nav_remaining(index);
  // A negative distance is the module's way to say there is none; 0 is a real answer.
  if (distance < 0.0f) return std::nullopt;
  return distance;
}

double WebNavBackend::MillisecondsInside() { return millisecondsInside; }

// A program may hold only one definition of this function, so another back end that defines it
// cannot be linked in beside this one.
std::unique_ptr<NavBackend> MakeNavBackend() { return std::make_unique<WebNavBackend>(); }

}  // namespace curbside
