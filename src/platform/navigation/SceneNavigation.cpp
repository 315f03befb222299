#include "platform/navigation/SceneNavigation.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"

namespace curbside {

void SceneNavigation::AddSurface(NavMeshSurface& surface) {
  surfaces_.emplace_back(&surface);
  floorDirty_ = true;
}

void SceneNavigation::AddAgent(NavMeshAgent& agent) {
  const AgentId id = agent.Id();
  if (id.IsNull()) return;
  if (agents_.size() <= id.index) agents_.resize(id.index + 1);
  agents_[id.index] = Ref<NavMeshAgent>(&agent);
}

void SceneNavigation::RemoveSurface(NavMeshSurface& surface) {
  std::erase_if(surfaces_, [&](const Ref<NavMeshSurface>& s) { return !s.Get() || s.Get() == &surface; });
  floorDirty_ = true;
}

void SceneNavigation::RebuildIfNeeded() {
  if (!floorDirty_) return;
  floorDirty_ = false;
  std::erase_if(surfaces_, [](const Ref<NavMeshSurface>& s) { return !s.Get(); });
  if (surfaces_.empty()) return;
  NavFloor floor;
  for (auto& ref : surfaces_) {
    glm::vec3 centre = ref->transform().Position();
    glm::vec3 half = ref->Size * 0.5f;
    // A thin slab rather than a flat rectangle: Recast voxelises it into a solid walkable span.
    floor.AddBox({centre.x - half.x, centre.y - 0.2f, centre.z - half.z}, {centre.x + half.x, centre.y, centre.z + half.z});
  }
  NavStatus status = world_.Build(floor);
  if (!status) {
    Debug::LogError("Navmesh build failed: " + status.Message());
    return;
  }
  world_.FlushObstacles();  // a new level starts with every stack's obstacle in place
}

void SceneNavigation::Step(float scaledDelta) {
  RebuildIfNeeded();
  if (!world_.IsBuilt()) return;
  // Obstacle switches take effect in the frame they are made: a dispatched group plans its walk
  // the next frame and must find its cells open (a few small tiles, so this stays cheap).
  if (world_.ObstaclesPending()) world_.FlushObstacles();
  world_.Update(scaledDelta);
  // The crowd owns the positions of enabled agents: copy them onto their objects.
  world_.ReadEnabledAgents(poses_);
  for (const AgentPose& pose : poses_) {
    if (pose.id.index >= agents_.size()) continue;
    NavMeshAgent* agent = agents_[pose.id.index].Get();
    if (agent && agent->Id() == pose.id && agent->IsActiveAndEnabled()) agent->ApplyPose(pose.position);
  }
}

}  // namespace curbside
