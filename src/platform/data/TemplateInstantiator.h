#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

namespace curbside {

class Component;
class GameObject;
class ObjectTemplate;
class Scene;
struct SceneDefinition;

struct TemplatePlacement {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Builds scene objects from validated templates: objects first, then fields (references resolve
// to the new objects), then the created and enabled hooks in hierarchy order.
class TemplateInstantiator {
 public:
  explicit TemplateInstantiator(Scene& scene) : scene_(scene) {}

  GameObject* Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent, const TemplatePlacement* placement);
  // Every root of a scene file, with references across roots.
  std::vector<GameObject*> InstantiateScene(const SceneDefinition& definition);

  static void RunComponentHooks(Component& component);

 private:
  GameObject* Build(const ObjectTemplate& node, GameObject* parent, const std::string& parentPath);
  void ApplyFields();
  void RunHooks(const std::vector<GameObject*>& roots);

  struct Pending {
    const ObjectTemplate* node;
    GameObject* object;
    std::string path;
  };
  Scene& scene_;
  std::map<std::string, GameObject*> byPath_;
  std::vector<Pending> built_;
};

}  // namespace curbside
