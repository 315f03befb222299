/*
 * Turns a template tree into live objects in three passes that share two members. Build creates
 * the objects and their bare components, recording each object in byPath_ and built_; ApplyFields
 * then walks built_ and fills the fields, looking object references up in byPath_; RunHooks goes
 * last, so a hook sees its whole tree built and filled. The templates must stay alive and unmoved
 * through ApplyFields, since built_ holds pointers to their nodes.
 */
#include "platform/data/TemplateInstantiator.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace curbside {

namespace {

glm::quat EulerDegrees(glm::vec3 euler) {
  glm::vec3 r = glm::radians(euler);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

class BuiltResolver final : public ReferenceResolver {
 public:
  explicit BuiltResolver(const std::map<std::string, GameObject*>& byPath) : byPath_(byPath) {}
  bool Resolve(const std::string& path, GameObject*& object) const override {
    auto it = byPath_.find(path);
    object = it == byPath_.end() ? nullptr : it->second;
    return object != nullptr;
  }

 private:
  const std::map<std::string, GameObject*>& byPath_;
};

// An inactive object ends the descent, so neither its components nor anything below it get their
// hooks here.
void RunHooksDepthFirst(GameObject* object) {
  if (!object->ActiveInHierarchy()) return;
  // Indexed, with the size read again on each pass, so a hook may append to the list while it is
  // being walked.
  for (std::size_t i = 0; i < object->Components().size(); ++i) {
    Component* c = object->Components()[i].get();
    TemplateInstantiator::RunComponentHooks(*c);
  }
  for (std::size_t i = 0; i < object->Children().size(); ++i) RunHooksDepthFirst(object->Children()[i]);
}

}  // namespace

void TemplateInstantiator::RunComponentHooks(Component& component) {
  component.RunCreated();
  component.UpdateLiveState();
}

GameObject* TemplateInstantiator::Build(const ObjectTemplate& node, GameObject* parent, const std::string& parentPath) {
  GameObject* object = scene_.CreateGameObject(node.name, parent);
  const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
  object->SetTag(node.tag);
  object->SetLayer(node.layer);
  object->activeSelf_ = node.active;
  object->transform().SetLocalPosition(node.position);
  object->transform().SetLocalRotation(EulerDegrees(node.rotationEuler));
  object->transform().SetLocalScale(node.scale);
  const auto& registry = scene_.engine().Registry();
  for (const auto& data : node.components) {
    if (const auto* type = registry.Find(data.type)) object->AttachComponent(registry.Create(*type), false);
  }
  // emplace keeps the first object when siblings share a path, so a reference to a duplicated name
  // gets the earlier one.
  byPath_.emplace(path, object);
  built_.push_back({&node, object, path});
  for (const auto& child : node.children) Build(child, object, path);
  return object;
}

void TemplateInstantiator::ApplyFields() {
  const auto& registry = scene_.engine().Registry();
  BuiltResolver resolver(byPath_);
  DataErrors errors;
  for (const auto& pending : built_) {
    // Counts only registered types, as Build attaches only those: if the first entry's type is
    // unregistered and the second's is registered, the second fills Components()[0].
    std::size_t index = 0;
    for (const auto& data : pending.node->components) {
      const auto* type = registry.Find(data.type);
      if (!type) continue;
      Component& component = *pending.object->Components()[index++];
      FieldReader reader{{pending.node->sourceFile, pending.path, data.type, ""}, &errors, &resolver,
                         &scene_.engine().Templates()};
      type->readFields(component, data.fields, reader);
    }
  }
  for (const auto& message : errors.Messages()) Debug::LogError(message);
}

void TemplateInstantiator::RunHooks(const std::vector<GameObject*>& roots) {
  for (GameObject* root : roots) RunHooksDepthFirst(root);
}

GameObject* TemplateInstantiator::Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent,
                                              const TemplatePlacement* placement) {
  GameObject* root = Build(objectTemplate, parent, "");
  // Overrides the root's own position and rotation but not its scale, before fields and hooks can
  // read the transform.
  if (placement) {
    root->transform().SetPosition(placement->position);
    root->transform().SetRotation(placement->rotation);
  }
  ApplyFields();
  RunHooks({root});
  return root;
}

std::vector<GameObject*> TemplateInstantiator::InstantiateScene(const SceneDefinition& definition) {
  std::vector<GameObject*> roots;
  // The whole list is built before fields are applied, so a reference in the first root can name
  // an object in the last.
  for (const auto& root : definition.roots) roots.push_back(Build(root, nullptr, ""));
  ApplyFields();
  RunHooks(roots);
  return roots;
}

}  // namespace curbside
