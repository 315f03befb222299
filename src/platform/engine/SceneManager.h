#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace curbside {

class Engine;

enum class SceneLoadMode { Single, Additive };

// The loaded scenes: the active one, scenes loaded additively beside it, and the scene of objects
// kept across loads. A load or reload asked for during a frame takes effect at stage 2 of the
// next frame; searches walk every loaded scene.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Loads at once (start-up, tests). Returns false with an error logged when the scene is unknown.
  bool LoadNow(const std::string& name, SceneLoadMode mode = SceneLoadMode::Single);
  void RequestLoad(const std::string& name, SceneLoadMode mode = SceneLoadMode::Single);
  void RequestReload();
  bool HasPendingLoad() const { return !pending_.empty(); }
  // Frame stage 2.
  void ApplyPendingLoads();

  Scene* ActiveScene() const { return active_.get(); }
  // An empty active scene for objects built in code (tests, tools).
  Scene& CreateEmptyScene(const std::string& name);
  void DontDestroyOnLoad(GameObject* object);
  Scene& PersistentScene() { return *persistent_; }
  std::vector<Scene*> LoadedScenes() const;
  void UnloadAll();

  // Frame stages over every loaded scene.
  void RunPendingStarts();
  void Tick();
  void LateTick();
  void FlushDestroys();

  // Results are cached per type until the scene structure next changes (see StructureChanged).
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    if (!AnyLiveComponentIs<T>()) return {};
    CachedSearch& cache = searches_[{std::type_index(typeid(T)), includeInactive}];
    if (cache.version != structureVersion_) {
      std::vector<T*> found;
      for (Scene* s : LoadedScenes()) s->Collect(found, includeInactive);
      cache.found.assign(found.begin(), found.end());
      cache.version = structureVersion_;
      return found;
    }
    std::vector<T*> found;
    found.reserve(cache.found.size());
    for (Component* c : cache.found) found.push_back(static_cast<T*>(c));
    return found;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  GameObject* FindWithTag(const std::string& tag) const;

  // Called on every change that can alter a search's answer: objects or components created or
  // destroyed, activated or deactivated, enabled or disabled, started, re-parented or moved
  // between scenes.
  void StructureChanged() { ++structureVersion_; }
  // Engine only: every component attached to or destroyed in a loaded scene.
  void ComponentAdded(Component& component);
  void ComponentRemoved(Component& component);
  std::uint64_t StructureVersion() const { return structureVersion_; }

 private:
  struct PendingLoad {
    std::string name;
    SceneLoadMode mode;
  };
  bool Load(const PendingLoad& load);

  Engine& engine_;
  std::unique_ptr<Scene> active_;
  std::vector<std::unique_ptr<Scene>> additive_;
  std::unique_ptr<Scene> persistent_;
  std::vector<PendingLoad> pending_;

  // Whether any live component is a T: lets a search for a type nobody has skip the walk.
  template <class T>
  bool AnyLiveComponentIs() const {
    for (const auto& [type, components] : liveByType_)
      if (!components.empty() && ComponentCast<T>(components.front())) return true;
    return false;
  }

  std::unordered_map<const std::type_info*, std::vector<Component*>> liveByType_;

  struct CachedSearch {
    std::uint64_t version = 0;
    std::vector<Component*> found;
  };
  std::uint64_t structureVersion_ = 1;
  mutable std::map<std::pair<std::type_index, bool>, CachedSearch> searches_;
};

}  // namespace curbside
