#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace curbside {

class Engine;
class Scene;
class Time;

// Base of every component. The hooks run in the frame order documented in Scene.h; a component
// overrides only those it needs. Routines and delayed calls started here belong to this component
// and stop when its object is destroyed or deactivated.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  Scene& scene() const { return owner_->scene(); }
  Engine& engine() const;
  Time& time() const;

  // The component's own switch; the hooks run only while it and its object are active.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }
  // Its before-first-tick hook has run: the frame it was made in, and its siblings' set-up, are over.
  bool HasStarted() const { return started_; }

  // Runs the routine at once up to its first wait, then on later frames.
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  // Calls fn after `seconds` of scaled time (0: the next frame).
  void Invoke(std::function<void()> fn, float seconds);

  // Name of the registered component type ("LevelHandler"); set by the registry.
  const std::string& TypeName() const { return typeName_; }
  // A small number for the component's dynamic type, the same for every component of that type
  // in this process (numbered in order of first use). Not valid during construction.
  int DynamicTypeIndex() const {
    if (typeIndex_ < 0) typeIndex_ = IndexOfType(typeid(*this));
    return typeIndex_;
  }
  // False once a component of the same dynamic type ran the empty tick (late tick) of this base
  // class: the type has none of its own, so the scene leaves it out of that walk.
  bool MayTick() const { return !Marked(tickless_, DynamicTypeIndex()); }
  bool MayLateTick() const { return !Marked(lateTickless_, DynamicTypeIndex()); }
  // Rises whenever a type is found to have no tick or no late tick.
  static std::uint64_t TicklessVersion() { return ticklessVersion_; }

 protected:
  virtual void OnCreated() {}    // once, when created (or first activated)
  virtual void OnEnabled() {}    // each time it becomes active and enabled
  virtual void OnStart() {}      // once, before its first tick
  virtual void OnTick() { Mark(tickless_); }           // every frame while active and enabled
  virtual void OnLateTick() { Mark(lateTickless_); }   // every frame after routines and tweens
  virtual void OnDisabled() {}   // each time it stops being active and enabled
  virtual void OnDestroyed() {}  // once, when destroyed

 private:
  friend class GameObject;
  friend class Scene;
  friend class ComponentRegistry;
  friend class TemplateInstantiator;

  void RunCreated();
  void RunEnabled();
  void RunDisabled();
  void RunStart();
  void RunTick() { OnTick(); }
  void RunLateTick() { OnLateTick(); }
  void RunDestroyed();
  void UpdateLiveState();
  static int IndexOfType(const std::type_info& type);
  // Bytes rather than vector<bool>: read for every component whenever the tick lists are rebuilt.
  static bool Marked(const std::vector<unsigned char>& types, int type) {
    return static_cast<std::size_t>(type) < types.size() && types[static_cast<std::size_t>(type)] != 0;
  }
  void Mark(std::vector<unsigned char>& types) const;

  static inline std::vector<unsigned char> tickless_;
  static inline std::vector<unsigned char> lateTickless_;
  static inline std::uint64_t ticklessVersion_ = 0;

  GameObject* owner_ = nullptr;
  mutable int typeIndex_ = -1;
  std::string typeName_;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // enabled hook ran and disabled hook has not
};

}  // namespace curbside
