/*
 * Maintains the object tree and keeps component hooks in step with it. Changes to the active flag
 * or the parent compare activity in the hierarchy before and after, and only a difference is
 * passed down through PropagateActivation. subtreeTypes_ gathers the component types at and below
 * an object, so one call tells the scene which types a change to the whole subtree touches.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace curbside {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  scene_->NoteStructureChange(subtreeTypes_);
  bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive) PropagateActivation(nowActive);
}

void GameObject::PropagateActivation(bool nowActive) {
  // Parents before children on activation; the same order on deactivation keeps it simple.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // Indexing, with size() read again each round, copes with hooks that add components while the
    // loop runs.
    Component* c = components_[i].get();
    if (nowActive && !c->created_) c->RunCreated();
    c->UpdateLiveState();
    if (!nowActive) c->StopAllRoutines();
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    GameObject* child = children_[i];
    // A child that is switched off itself was inactive before and stays so, as does everything
    // below it.
    if (child->activeSelf_) child->PropagateActivation(nowActive);
  }
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  // Parenting to itself or a descendant would close a loop, and the walks up parent_ would not
  // end.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
  scene_->NoteStructureChange(subtreeTypes_);
  glm::vec3 worldPos = transform_.Position();
  glm::quat worldRot = transform_.Rotation();
  bool wasActive = ActiveInHierarchy();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else {
    scene_->RemoveRoot(this);
  }
  parent_ = parent;
  // The former ancestors keep these bits; a surplus type only makes caches forget more often.
  for (GameObject* ancestor = parent_; ancestor; ancestor = ancestor->parent_) ancestor->subtreeTypes_.Add(subtreeTypes_);
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    scene_->AddRoot(this);
  }
  transform_.ParentChanged();
  if (keepWorld) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
  }
  bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive) PropagateActivation(nowActive);
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, bool runHooks) {
  Component* raw = component.get();
  const int type = raw->DynamicTypeIndex();
  // Ancestors take the type too, so that a later SetActive on one of them reports it.
  for (GameObject* o = this; o; o = o->parent_) o->subtreeTypes_.Add(type);
  scene_->NoteStructureChange(ComponentTypeMask::Of(type));
  raw->owner_ = this;
  components_.push_back(std::move(component));
  scene_->engine().scenes().ComponentAdded(*raw);
  // Under an inactive ancestor the created hook waits for PropagateActivation.
  if (runHooks && ActiveInHierarchy()) {
    raw->RunCreated();
    raw->UpdateLiveState();
  }
  return raw;
}

}  // namespace curbside
