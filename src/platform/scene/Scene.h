#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/GameObject.h"

namespace curbside {

class Engine;
class ObjectTemplate;

// A scene: the scene objects of one loaded scene file, in hierarchy order.
//
// One frame, in this order (Engine::Frame runs it; nothing else may reorder it):
//   1. input for this frame is read;
//   2. a scene load or reload requested in an earlier frame takes effect;
//   3. the before-first-tick hook (OnStart) of every component enabled since the last frame,
//      including components created by those hooks;
//   4. interface clicks (the event system), then every active component's tick (OnTick), over a
//      snapshot: components created during the tick wait for the next frame;
//   5. routines resume (frame waits, timed waits whose time has come, condition waits that now
//      hold), then delayed calls whose time has come;
//   6. tweens advance (scaled time unless a tween says otherwise), then navigation agents move
//      (scaled time) and their objects follow;
//   7. every active component's late tick (OnLateTick);
//   8. deferred destroys run (disabled hook, destroyed hook, children first), then the frame is
//      drawn (windowed only).
// Outside the frame: creating a component runs OnCreated at once and, when its object is active,
// OnEnabled right after it; components of an inactive object are created on first activation.
// Unloading a scene runs OnDisabled and OnDestroyed for every component still alive.
class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Engine& engine() const { return engine_; }

  GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
  // Builds the template's objects under parent (or as a root), then runs the created and enabled
  // hooks of every new component in hierarchy order. Returns the template's root object.
  GameObject* Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent = nullptr);
  GameObject* Instantiate(const ObjectTemplate& objectTemplate, glm::vec3 position, glm::quat rotation,
                          GameObject* parent = nullptr);

  // Deferred to the end of the frame; the object and its children answer until then.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Immediate, for unloading and tests outside a frame.
  void DestroyImmediate(GameObject* object);

  const std::vector<GameObject*>& Roots() const { return roots_; }
  std::size_t ObjectCount() const { return objects_.size(); }
  // Object by path from a root ("Canvas/StartScreen"); null when absent.
  GameObject* Find(const std::string& path) const;
  GameObject* FindWithTag(const std::string& tag) const;

  // Every object of this scene in hierarchy order (depth first, roots in creation order).
  template <class Fn>
  void ForEachObject(Fn&& fn, bool includeInactive) const {
    for (auto* root : roots_) VisitObject(root, fn, includeInactive);
  }
  template <class T>
  void Collect(std::vector<T*>& found, bool includeInactive) const {
    ForEachObject([&](GameObject* o) {
      for (auto& c : o->Components())
        if (auto* t = ComponentCast<T>(c.get())) found.push_back(t);
    }, includeInactive);
  }

  // Frame stages, called by the engine in the order above.
  void RunPendingStarts();
  void Tick();
  void LateTick();
  void FlushDestroys();
  bool HasPendingDestroys() const { return !pendingDestroy_.empty() || !pendingComponentDestroy_.empty(); }

  // Moves a root object (and its children) into another scene: objects kept across loads.
  void TransferRoot(GameObject* root, Scene& target);
  void DestroyAll();

 private:
  friend class GameObject;
  friend class Component;

  template <class Fn>
  static void VisitObject(GameObject* o, Fn& fn, bool includeInactive) {
    // The walk starts at roots and goes down only from active objects, so an object's own flag
    // tells whether it is active in the hierarchy.
    if (!includeInactive && !o->ActiveSelf()) return;
    fn(o);
    // Children may be added by fn; index loop keeps it valid.
    for (std::size_t i = 0; i < o->Children().size(); ++i) VisitObject(o->Children()[i], fn, includeInactive);
  }

  void QueueStart(Component* component) { pendingStart_.push_back(component); }
  // `types`: the component types whose searches the change can alter.
  void NoteStructureChange(const ComponentTypeMask& types);
  void AddRoot(GameObject* o) { roots_.push_back(o); }
  void RemoveRoot(GameObject* o);
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  // Rebuilds the tick and late-tick lists when the structure changed since the last walk.
  void RefreshTickLists();

  Engine& engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  // Live and started components in hierarchy order, of types with a tick (late tick) of their own.
  std::vector<Ref<Component>> tickers_;
  std::vector<Ref<Component>> lateTickers_;
  std::uint64_t listsVersion_ = 0;
  std::uint64_t listsTicklessVersion_ = 0;
};

}  // namespace curbside
