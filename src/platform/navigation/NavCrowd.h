#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/AgentParams.h"
#include "platform/navigation/AgentPose.h"
#include "platform/navigation/NavBackend.h"
#include "platform/navigation/NavHandle.h"
#include "platform/navigation/NavMeshSettings.h"

namespace curbside {

// The agents of the world. Any number of agents may be registered; only enabled agents are in the
// Detour crowd, so agents standing still (disabled) cost nothing per update and keep just their
// position and parameters. The crowd walks at most settings.maxAgents agents at once: an agent
// enabled while it is full waits, in the order of enabling, for the next place to free up (an
// error says so once each time the crowd fills). Units, limits and the meaning of each call are
// those of NavWorld, which forwards here.
class NavCrowd {
 public:
  // The settings must outlive this object.
  explicit NavCrowd(const NavMeshSettings& settings);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Creates the crowd on the back end's built mesh and places every enabled agent on it,
  // re-requesting destinations. The back end must outlive the binding; Detach before its mesh
  // changes.
  NavStatus Attach(NavBackend& backend);
  // Keeps positions and destinations so that the next Attach can restore them.
  void Detach();

  AgentId Add(const glm::vec3& position, const AgentParams& params);
  bool Remove(AgentId id);
  bool Contains(AgentId id) const { return Find(id) != nullptr; }
  int Count() const { return count_; }
  int EnabledCount() const { return static_cast<int>(enabled_.size()); }
  // Enabled agents in the crowd, and those waiting for a place in it.
  int InCrowdCount() const { return inCrowd_; }
  int WaitingCount() const { return static_cast<int>(waiting_.size()); }
  // Enabled and holding a place in the crowd (on the mesh or not).
  bool IsInCrowd(AgentId id) const;

  bool SetEnabled(AgentId id, bool enabled);
  bool IsEnabled(AgentId id) const;
  bool IsOnMesh(AgentId id) const;
  bool SetDestination(AgentId id, const glm::vec3& destination);
  bool ClearDestination(AgentId id);
  bool SetStopped(AgentId id, bool stopped);
  bool IsStopped(AgentId id) const;
  bool Warp(AgentId id, const glm::vec3& position);
  bool SetParams(AgentId id, const AgentParams& params);
  std::optional<AgentParams> Params(AgentId id) const;

  std::optional<glm::vec3> Position(AgentId id) const;
  std::optional<glm::vec3> Velocity(AgentId id) const;
  std::optional<glm::vec3> Destination(AgentId id) const;
  std::optional<float> RemainingDistance(AgentId id) const;
  bool HasPath(AgentId id) const;
  bool PathPending(AgentId id) const;

  // Moves the enabled agents by `dt` seconds.
  void Update(float dt);
  // Replaces `out` with the enabled agents' poses; reuses its storage.
  void ReadEnabled(std::vector<AgentPose>& out) const;

 private:
  struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
    bool enabled = false;
    bool stopped = false;
    bool hasDestination = false;
    bool waiting = false;         // enabled, queued for a place in the crowd
    AgentParams params;
    glm::vec3 position{0.0f};     // kept while out of the crowd
    glm::vec3 destination{0.0f};  // on the mesh
    int crowdIndex = -1;          // -1: not in the crowd
    int enabledIndex = -1;        // position in enabled_
  };

  const Slot* Find(AgentId id) const;
  Slot* Find(AgentId id);
  bool OnMesh(const Slot& slot) const;
  NavAgentState CrowdState(const Slot& slot) const;
  NavAgentSettings CrowdParams(const Slot& slot) const;
  bool Place(Slot& slot);
  // Places the agent, or queues it when the crowd is full.
  void Admit(std::uint32_t index);
  void TakeOut(Slot& slot);
  void LeaveQueue(std::uint32_t index);
  // Fills the crowd's free places from the front of the queue.
  void AdmitWaiting();
  bool RequestTarget(Slot& slot, const glm::vec3& destination, const glm::vec3& searchExtents);
  void RemoveFromEnabled(std::uint32_t index);

  const NavMeshSettings& settings_;
  NavBackend* backend_ = nullptr;  // set while attached
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> enabled_;
  std::deque<std::uint32_t> waiting_;
  int count_ = 0;
  int inCrowd_ = 0;
  // ReadEnabled's scratch: crowd indices of the agents read, and their poses.
  mutable std::vector<int> readIndices_;
  mutable std::vector<float> readPoses_;
};

}  // namespace curbside
