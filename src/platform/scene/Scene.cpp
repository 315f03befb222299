/*
 * Keeps a scene's objects and runs its frame stages. objects_ owns them, while roots_ and each
 * object's children_ link them with raw pointers, so creating, moving and destroying must keep
 * both in step. Destroy only marks and queues; FlushDestroys does the removal. Structure changes
 * go through NoteStructureChange, and RefreshTickLists compares the resulting version to decide
 * whether to rebuild. Queues and tick lists hold Refs, so an entry whose target has died reads as
 * null and is skipped.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/data/ObjectTemplate.h"
#include "platform/data/TemplateInstantiator.h"
#include "platform/engine/Engine.h"

namespace curbside {

namespace {

// Moves the entries whose target now lives in `target` to the end of `to`.
template <class T>
void MovePendingInto(std::vector<Ref<T>>& from, std::vector<Ref<T>>& to, const Scene& target) {
  // Dead refs count as staying, so only entries with a live target in the other scene are carried
  // over. The stable partition keeps both groups in the order they were queued.
  auto stays = [&](const Ref<T>& ref) {
    T* t = ref.Get();
    return !t || &t->scene() != &target;
  };
  auto moved = std::stable_partition(from.begin(), from.end(), stays);
  to.insert(to.end(), moved, from.end());
  from.erase(moved, from.end());
}

}  // namespace

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

void Scene::NoteStructureChange(const ComponentTypeMask& types) { engine_.scenes().StructureChanged(types); }

GameObject* Scene::CreateGameObject(std::string name, GameObject* parent) {
  NoteStructureChange({});  // nothing to find on it yet
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* object = objects_.back().get();
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(object);
  } else {
    roots_.push_back(object);
  }
  return object;
}

GameObject* Scene::Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent) {
  return TemplateInstantiator(*this).Instantiate(objectTemplate, parent, nullptr);
}

GameObject* Scene::Instantiate(const ObjectTemplate& objectTemplate, glm::vec3 position, glm::quat rotation,
                               GameObject* parent) {
  TemplatePlacement placement{position, rotation};
  return TemplateInstantiator(*this).Instantiate(objectTemplate, parent, &placement);
}

void Scene::Destroy(GameObject* object) {
  // The mark makes a repeated request do nothing, so an object is queued once.
  if (!object || object->IsDestroyRequested()) return;
  object->MarkDestroyRequested();
  pendingDestroy_.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->IsDestroyRequested()) return;
  component->MarkDestroyRequested();
  pendingComponentDestroy_.push_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
  if (object) DestroyNow(object);
}

// Walks one level per path part: "Canvas/StartScreen" finds "Canvas" among the roots, then
// "StartScreen" among its children. The first match on a level is final: if two roots share a
// name, the second is not tried. Inactive objects are found too.
GameObject* Scene::Find(const std::string& path) const {
  std::size_t start = 0;
  const std::vector<GameObject*>* level = &roots_;
  GameObject* found = nullptr;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    auto it = std::find_if(level->begin(), level->end(), [&](GameObject* o) { return o->Name() == part; });
    if (it == level->end()) return nullptr;
    found = *it;
    level = &found->Children();
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return found;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject* o) {
    // The walk can't be stopped early, so the check on found keeps the first match in hierarchy
    // order. Inactive objects are not visited.
    if (!found && o->CompareTag(tag)) found = o;
  }, false);
  return found;
}

void Scene::RunPendingStarts() {
  // Starts may create components that need starting too; keep going until none is left.
  while (!pendingStart_.empty()) {
    // Taken out of the member first, because a start that queues another would grow the vector
    // being looped over.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch)
      if (Component* c = ref.Get()) c->RunStart();
  }
}

void Scene::RefreshTickLists() {
  // Rebuilt only when something was created, destroyed, switched or started since the last walk,
  // or a type turned out to have nothing to do in one of them.
  const std::uint64_t version = engine_.scenes().StructureVersion();
  // Both versions are read before the walk, so a change made during it leaves the stored values
  // behind and the next call rebuilds.
  const std::uint64_t tickless = Component::TicklessVersion();
  if (listsVersion_ == version && listsTicklessVersion_ == tickless) return;
  tickers_.clear();
  lateTickers_.clear();
  ForEachObject([&](GameObject* o) {
    for (auto& c : o->Components()) {
      if (!c->live_ || !c->started_) continue;
      if (c->MayTick()) tickers_.emplace_back(c.get());
      if (c->MayLateTick()) lateTickers_.emplace_back(c.get());
    }
  }, false);
  listsVersion_ = version;
  listsTicklessVersion_ = tickless;
}

void Scene::Tick() {
  RefreshTickLists();
  // A copy: ticks may create or destroy components, which rebuilds the list.
  const std::vector<Ref<Component>> snapshot = tickers_;
  for (auto& ref : snapshot) {
    Component* c = ref.Get();
    // An earlier tick in this pass may have destroyed the component or cleared live_ since the
    // snapshot was taken.
    if (c && c->live_) c->RunTick();
  }
}

void Scene::LateTick() {
  // Checked again here, since ticks and the stages after them may have changed the structure.
  RefreshTickLists();
  const std::vector<Ref<Component>> snapshot = lateTickers_;
  for (auto& ref : snapshot) {
    Component* c = ref.Get();
    if (c && c->live_) c->RunLateTick();
  }
}

void Scene::FlushDestroys() {
  // A destroyed hook may ask for more destroys; they run in this same flush.
  while (HasPendingDestroys()) {
    auto components = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyComponentNow(c);
    auto objects = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    // With a parent and its child both queued, destroying the parent first takes the child along;
    // the child's ref then reads null and is passed over.
    for (auto& ref : objects)
      if (GameObject* o = ref.Get()) DestroyNow(o);
  }
}

void Scene::DestroyComponentNow(Component* component) {
  NoteStructureChange(ComponentTypeMask::Of(component->DynamicTypeIndex()));
  component->MarkDestroyRequested();
  // The hook and ComponentRemoved need a live component, so they come before the erase, which
  // frees it.
  component->RunDestroyed();
  engine_.scenes().ComponentRemoved(*component);
  GameObject& owner = component->gameObject();
  auto& list = owner.components_;
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& c) { return c.get() == component; }), list.end());
}

// Destroys the subtree depth first, last child first. Each nested call removes its object from the
// parent's children_, which is what ends the loop. The object's own hooks run after its children
// are gone.
void Scene::DestroyNow(GameObject* object) {
  NoteStructureChange(object->SubtreeTypes());
  object->MarkDestroyRequested();
  while (!object->children_.empty()) DestroyNow(object->children_.back());
  for (auto& c : object->components_) {
    c->MarkDestroyRequested();
    c->RunDestroyed();
    engine_.scenes().ComponentRemoved(*c);
  }
  // Taken from the object, which may belong to a different scene than the one running this call.
  Scene& owner = *object->scene_;
  if (object->parent_) {
    auto& siblings = object->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
  } else {
    owner.RemoveRoot(object);
  }
  auto& list = owner.objects_;
  // Must stay last: this frees the object and its components, and the raw pointers to it in the
  // hierarchy have to be gone by then.
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& o) { return o.get() == object; }), list.end());
}

void Scene::RemoveRoot(GameObject* o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end()); }

void Scene::TransferRoot(GameObject* root, Scene& target) {
  if (!root || &target == this) return;
  NoteStructureChange(root->SubtreeTypes());
  // Done before RemoveRoot, because detaching makes the object a root of this scene. Its world
  // position and rotation are kept.
  if (root->Parent()) root->SetParent(nullptr, true);
  RemoveRoot(root);
  target.roots_.push_back(root);
  std::vector<GameObject*> moved;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    moved.push_back(o);
    for (auto* child : o->Children()) stack.push_back(child);
  }
  for (GameObject* o : moved) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; });
    if (it == objects_.end()) continue;
    // Only the owning pointer moves. The object keeps its address and slot, so raw pointers and
    // Refs to it stay valid.
    target.objects_.push_back(std::move(*it));
    objects_.erase(it);
    // Has to be set before the pending queues are split below, as they choose entries by their
    // target's scene.
    o->scene_ = &target;
  }
  // Starts and destroys asked for here follow their objects: this scene may be unloaded first.
  MovePendingInto(pendingStart_, target.pendingStart_, target);
  MovePendingInto(pendingDestroy_, target.pendingDestroy_, target);
  MovePendingInto(pendingComponentDestroy_, target.pendingComponentDestroy_, target);
}

void Scene::DestroyAll() {
  // Lets the destructor follow an explicit DestroyAll without reporting another structure change.
  if (objects_.empty() && roots_.empty()) {
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    pendingStart_.clear();
    return;
  }
  NoteStructureChange(ComponentTypeMask::All());
  // Hooks children first, as DestroyNow runs them, then everything is dropped at once: unloading
  // stays linear in the number of objects.
  std::vector<GameObject*> postOrder;
  std::vector<std::pair<GameObject*, std::size_t>> stack;
  for (auto root = roots_.rbegin(); root != roots_.rend(); ++root) stack.emplace_back(*root, 0);
  while (!stack.empty()) {
    auto& [object, next] = stack.back();
    if (next < object->children_.size()) {
      // Counts from the back to match DestroyNow: root R with children A and B gives the order B,
      // A, R. The child is read and next raised before emplace_back, which may move the stack and
      // invalidate both references.
      GameObject* child = object->children_[object->children_.size() - 1 - next++];
      stack.emplace_back(child, 0);
      continue;
    }
    postOrder.push_back(object);
    stack.pop_back();
  }
  // No object is freed in this loop itself, so a hook can still reach objects whose own hooks have
  // already run.
  for (GameObject* object : postOrder) {
    object->MarkDestroyRequested();
    for (auto& c : object->components_) {
      c->MarkDestroyRequested();
      c->RunDestroyed();
      engine_.scenes().ComponentRemoved(*c);
    }
  }
  roots_.clear();
  objects_.clear();
  // Cleared after the hooks, which may have queued more work for objects that are now gone.
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  pendingStart_.clear();
}

}  // namespace curbside
