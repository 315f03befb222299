#pragma once
#include <vector>

#include "platform/navigation/NavWorld.h"
#include "platform/scene/Object.h"

namespace curbside {

class NavMeshAgent;
class NavMeshSurface;

// The navigation of the loaded scenes: the navmesh is built from every active NavMeshSurface
// (again whenever one appears or goes), and each enabled NavMeshAgent's object follows its crowd
// agent. Agents advance once per frame on scaled time.
class SceneNavigation {
 public:
  NavWorld& World() { return world_; }

  void AddSurface(NavMeshSurface& surface);
  void RemoveSurface(NavMeshSurface& surface);
  void AddAgent(NavMeshAgent& agent);

  // Frame stage 6: rebuilds a changed floor, moves the agents, copies their positions out.
  void Step(float scaledDelta);
  // Builds now when the floor changed (tests and tools that query before the first step).
  void RebuildIfNeeded();

 private:
  NavWorld world_;
  std::vector<Ref<NavMeshSurface>> surfaces_;
  // By agent slot index, so copying the walkers out costs nothing per standing agent.
  std::vector<Ref<NavMeshAgent>> agents_;
  std::vector<AgentPose> poses_;
  bool floorDirty_ = false;
};

}  // namespace curbside
