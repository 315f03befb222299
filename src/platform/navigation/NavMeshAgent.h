#pragma once
#include <glm/vec3.hpp>
#include <optional>

#include "platform/navigation/AgentParams.h"
#include "platform/navigation/NavHandle.h"
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;

// A crowd agent that moves its object on the navmesh. While the component is enabled the crowd
// owns the object's position; enabling it places the agent where the object stands.
class NavMeshAgent : public Component {
 public:
  float Radius = 0.2f;        // world units
  float Height = 1.0f;        // world units
  float Speed = 3.5f;         // world units per second
  float Acceleration = 8.0f;  // world units per second squared

  static void Describe(FieldTable<NavMeshAgent>& t);

  // False when the destination is off the mesh (the agent then keeps its old goal).
  bool SetDestination(glm::vec3 destination);
  std::optional<glm::vec3> Destination() const;
  bool IsStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  void SetRadius(float radius);
  void SetObstacleAvoidance(AgentAvoidance avoidance);
  AgentAvoidance ObstacleAvoidance() const { return avoidance_; }
  glm::vec3 Velocity() const;
  std::optional<float> RemainingDistance() const;

  AgentId Id() const { return id_; }
  // Engine only: the crowd moved the agent.
  void ApplyPose(glm::vec3 position);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  AgentParams Params() const;

  AgentId id_;
  bool stopped_ = false;
  AgentAvoidance avoidance_ = AgentAvoidance::HighQuality;
};

}  // namespace curbside
