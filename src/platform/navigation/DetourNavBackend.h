/*
 * Declares the back end that pairs one tiled mesh with at most one crowd walking on it. Mesh
 * queries are forwarded inline to mesh_, while calls that touch the crowd or translate Detour
 * types are defined in the source file. The crowd depends on the mesh, so it is created after the
 * mesh and destroyed before it.
 */
#pragma once
#include <memory>

#include <DetourCrowd.h>

#include "platform/navigation/NavBackend.h"
#include "platform/navigation/NavMeshTiles.h"

namespace curbside {

// The navigation back end on Detour, DetourCrowd and DetourTileCache linked into the program.
class DetourNavBackend final : public NavBackend {
 public:
  DetourNavBackend();
  ~DetourNavBackend() override;

  NavStatus BuildMesh(const NavFloor& floor, const NavMeshSettings& settings) override;
  void ClearMesh() override;
  bool IsBuilt() const override { return mesh_.IsBuilt(); }
  int PolygonCount() const override { return mesh_.PolygonCount(); }
  bool RebuildTiles(int maxTiles) override { return mesh_.RebuildTiles(maxTiles); }
  std::optional<NavPoint> FindNearest(const glm::vec3& position, const glm::vec3& halfExtents) const override {
    return mesh_.FindNearest(position, halfExtents);
  }

  NavCacheResult AddBoxObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yRotation,
                                std::uint64_t& ref) override;
  NavCacheResult RemoveObstacle(std::uint64_t ref) override;

  NavStatus CreateCrowd(int maxAgents, float maxAgentRadius) override;
  // Leaves the mesh and its obstacles in place, so a new crowd can be created on them at once.
  void DestroyCrowd() override { crowd_.reset(); }
  int AddAgent(const glm::vec3& position, const NavAgentSettings& settings) override;
  void RemoveAgent(int index) override;
  void SetAgentSettings(int index, const NavAgentSettings& settings) override;
  bool RequestMoveTarget(int index, const NavPoint& target) override;
  void ResetMoveTarget(int index) override;
  void UpdateCrowd(float dt) override;
  NavAgentState AgentState(int index) const override;
  void ReadAgents(std::span<const int> indices, std::span<float> out) const override;
  std::optional<float> RemainingDistance(int index) const override;

 private:
  struct CrowdDeleter { void operator()(dtCrowd* crowd) const; };
  // Null without a crowd, for an index out of range and for an inactive agent; the agent calls
  // test this first.
  const dtCrowdAgent* Agent(int index) const;

  NavMeshTiles mesh_;
  // Declared after mesh_, so that members are also destroyed in the order the crowd needs. Null
  // until CreateCrowd succeeds.
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
};

}  // namespace curbside
