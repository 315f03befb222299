#pragma once
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace curbside {

// One component of a template: its registered type name and its fields as written in the data.
struct ComponentData {
  std::string type;
  nlohmann::json fields = nlohmann::json::object();
};

// A data tree of scene objects and components, instantiated by Scene::Instantiate. Scene files
// and level templates both load into this form; the loader has validated every field.
class ObjectTemplate {
 public:
  std::string name = "Object";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  glm::vec3 position{0.0f};
  glm::vec3 rotationEuler{0.0f};  // degrees, applied as yaw (y), then pitch (x), then roll (z)
  glm::vec3 scale{1.0f};
  std::vector<ComponentData> components;
  std::vector<ObjectTemplate> children;
  std::string sourceFile;  // for error messages

  // Child by path relative to this object ("Seats/Seat1"); null when absent.
  const ObjectTemplate* FindChild(const std::string& path) const;
};

}  // namespace curbside
