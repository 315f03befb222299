/*
 * Ties a component's lifecycle to one agent in the shared navigation world, addressed by the id
 * received on creation. The agent is added disabled, switched on and off with the component and
 * removed on destruction. Movement calls are forwarded by id, and positions come back to the
 * object through ApplyPose.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

void NavMeshAgent::Describe(FieldTable<NavMeshAgent>& t) {
  t.Field("Radius", &NavMeshAgent::Radius)
      .Field("Height", &NavMeshAgent::Height)
      .Field("Speed", &NavMeshAgent::Speed)
      .Field("Acceleration", &NavMeshAgent::Acceleration);
}

// A snapshot taken when the agent is created; later changes of radius and avoidance reach the
// world through their own setters.
AgentParams NavMeshAgent::Params() const {
  AgentParams params;
  params.radius = Radius;
  params.height = Height;
  params.maxSpeed = Speed;
  params.maxAcceleration = Acceleration;
  params.avoidance = avoidance_;
  return params;
}

void NavMeshAgent::OnCreated() {
  SceneNavigation& nav = engine().navigation();
  id_ = nav.World().AddAgent(transform().Position(), Params());
  // Creation must not start the agent moving; OnEnabled switches it on.
  nav.World().SetAgentEnabled(id_, false);
  nav.AddAgent(*this);
}

void NavMeshAgent::OnEnabled() {
  NavWorld& world = engine().navigation().World();
  // The object may have been moved while disabled, so the agent is placed at its current position
  // before it is switched on.
  world.Warp(id_, transform().Position());
  world.SetAgentEnabled(id_, true);
}

void NavMeshAgent::OnDisabled() { engine().navigation().World().SetAgentEnabled(id_, false); }

void NavMeshAgent::OnDestroyed() { engine().navigation().World().RemoveAgent(id_); }

bool NavMeshAgent::SetDestination(glm::vec3 destination) {
  return engine().navigation().World().SetDestination(id_, destination);
}

std::optional<glm::vec3> NavMeshAgent::Destination() const {
  return engine().navigation().World().AgentDestination(id_);
}

void NavMeshAgent::SetStopped(bool stopped) {
  stopped_ = stopped;
  engine().navigation().World().SetStopped(id_, stopped);
}

void NavMeshAgent::SetRadius(float radius) {
  Radius = radius;
  engine().navigation().World().SetRadius(id_, radius);
}

void NavMeshAgent::SetObstacleAvoidance(AgentAvoidance avoidance) {
  avoidance_ = avoidance;
  engine().navigation().World().SetAvoidance(id_, avoidance);
}

glm::vec3 NavMeshAgent::Velocity() const {
  // Reads as standing still when the world has no velocity for this id.
  return engine().navigation().World().AgentVelocity(id_).value_or(glm::vec3(0.0f));
}

std::optional<float> NavMeshAgent::RemainingDistance() const {
  return engine().navigation().World().RemainingDistance(id_);
}

void NavMeshAgent::ApplyPose(glm::vec3 position) { transform().SetPosition(position); }

}  // namespace curbside
