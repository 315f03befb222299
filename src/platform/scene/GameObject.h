#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/ComponentCast.h"
#include "platform/scene/ComponentTypeMask.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace curbside {

class Component;
class Scene;

// A scene object: name, tag, layer, active flag, a place in the hierarchy, a transform, and the
// components it owns. Created and destroyed only through its Scene.
class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }  // [Limit: 0..31]
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Runs the enabled/disabled hooks of every component whose effective state changes.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  // Re-parents; keepWorld keeps the world position and rotation. nullptr makes it a root.
  void SetParent(GameObject* parent, bool keepWorld = true);
  bool IsDescendantOf(const GameObject* ancestor) const;
  // "A/B/C" from the root of this object's hierarchy.
  std::string Path() const;

  Scene& scene() const { return *scene_; }
  // Every component type this object or its descendants have had (a superset of what they have).
  const ComponentTypeMask& SubtreeTypes() const { return subtreeTypes_; }

  // Adds a component and runs its created (and, when active, enabled) hook at once.
  template <class T>
  T* AddComponent() {
    auto component = std::make_unique<T>();
    T* raw = component.get();
    AttachComponent(std::move(component), true);
    return raw;
  }
  // Attaches without hooks; the loader runs them after every field is set.
  Component* AttachComponent(std::unique_ptr<Component> component, bool runHooks);

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) found.push_back(t);
    return found;
  }
  // Depth-first from this object, in hierarchy order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class Scene;
  friend class TemplateInstantiator;
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) found.push_back(t);
    for (auto* child : children_) child->CollectInChildren(found, includeInactive);
  }
  void PropagateActivation(bool nowActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  ComponentTypeMask subtreeTypes_;
};

}  // namespace curbside
