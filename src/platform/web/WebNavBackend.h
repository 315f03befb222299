#pragma once
#include "platform/navigation/NavBackend.h"

namespace curbside {

// The navigation back end of the web build: Recast and Detour as the browser's recast-navigation
// module (WebAssembly of its own), reached through the page's navigation object (web/nav.mjs),
// which the page loads before the game starts. Each call crosses into JavaScript once; agents'
// poses come back for all walkers in one call.
//
// What differs from Detour linked in: the module keeps no whole corridor the game can read, so
// RemainingDistance searches the path again (a path query, not a read).
class WebNavBackend final : public NavBackend {
 public:
  WebNavBackend();
  ~WebNavBackend() override;

  NavStatus BuildMesh(const NavFloor& floor, const NavMeshSettings& settings) override;
  void ClearMesh() override;
  bool IsBuilt() const override { return built_; }
  int PolygonCount() const override;
  bool RebuildTiles(int maxTiles) override;
  std::optional<NavPoint> FindNearest(const glm::vec3& position, const glm::vec3& halfExtents) const override;

  NavCacheResult AddBoxObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yRotation,
                                std::uint64_t& ref) override;
  NavCacheResult RemoveObstacle(std::uint64_t ref) override;

  NavStatus CreateCrowd(int maxAgents, float maxAgentRadius) override;
  void DestroyCrowd() override;
  int AddAgent(const glm::vec3& position, const NavAgentSettings& settings) override;
  void RemoveAgent(int index) override;
  void SetAgentSettings(int index, const NavAgentSettings& settings) override;
  bool RequestMoveTarget(int index, const NavPoint& target) override;
  void ResetMoveTarget(int index) override;
  void UpdateCrowd(float dt) override;
  NavAgentState AgentState(int index) const override;
  void ReadAgents(std::span<const int> indices, std::span<float> out) const override;
  std::optional<float> RemainingDistance(int index) const override;

  // Time spent in the navigation module since the page loaded, over all back ends (ms).
  static double MillisecondsInside();

 private:
  bool built_ = false;
};

}  // namespace curbside
