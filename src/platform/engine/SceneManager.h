#pragma once
#include <array>
#include <cstdint>
#include <functional>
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

  // Results are cached per type until a change that involves a component a T search can find
  // (see StructureChanged).
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    if (!AnyLiveComponentIs<T>()) return {};
    CachedSearch& cache = searches_[{std::type_index(typeid(T)), includeInactive}];
    if (!cache.finds) RegisterSearch(cache, [](Component* c) { return ComponentCast<T>(c) != nullptr; });
    if (!IsFresh(cache)) {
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

  // Called on every change to the scenes' objects and components: created or destroyed,
  // activated or deactivated, enabled or disabled, started, re-parented or moved between scenes.
  // `types` holds the component types whose searches the change can alter (none for a change
  // that only the tick lists see).
  void StructureChanged(const ComponentTypeMask& types);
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
    std::uint64_t version = 0;  // structure version when `found` was collected; 0 never
    std::vector<Component*> found;
    std::function<bool(Component*)> finds;  // whether the search finds a component of this type
    ComponentTypeMask types;                // the types seen so far that it finds
  };
  void RegisterSearch(CachedSearch& cache, std::function<bool(Component*)> finds) const;
  bool IsFresh(const CachedSearch& cache) const;
  // Adds the component's type to the masks of the searches that find it, once per type and search.
  void ClassifyForSearches(Component& component);

  std::uint64_t structureVersion_ = 1;
  // By type bit: the structure version of the last change that involved a component of that type.
  std::array<std::uint64_t, ComponentTypeMask::kBits> typeChanged_{};
  mutable std::map<std::pair<std::type_index, bool>, CachedSearch> searches_;
  mutable std::vector<CachedSearch*> registeredSearches_;
  // By dense type index: how many of registeredSearches_ have classified that type.
  std::vector<std::size_t> classifiedBy_;
};

}  // namespace curbside
