/*
 * Owns the loaded scenes and fans each frame stage out over them. Requested loads wait in a queue
 * until ApplyPendingLoads passes them to Load, which swaps or adds a scene and then fills it from
 * its definition. Component arrivals and structure changes feed version stamps per type, which
 * tell a cached search whether its result still holds.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/TemplateInstantiator.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/engine/Engine.h"

namespace curbside {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>(engine, "DontDestroyOnLoad")) {}

// Members are destroyed in reverse order of declaration, so the objects are destroyed here while
// the component lists and search tables still exist.
SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::UnloadAll() {
  additive_.clear();
  active_.reset();
  // The persistent scene itself stays, so references from PersistentScene remain valid.
  if (persistent_) persistent_->DestroyAll();
}

bool SceneManager::LoadNow(const std::string& name, SceneLoadMode mode) { return Load({name, mode}); }

void SceneManager::RequestLoad(const std::string& name, SceneLoadMode mode) { pending_.push_back({name, mode}); }

void SceneManager::RequestReload() {
  if (active_) RequestLoad(active_->Name(), SceneLoadMode::Single);
}

void SceneManager::ApplyPendingLoads() {
  // Taking the queue first means a request made while a scene is loading waits for the next call
  // instead of growing the list being walked.
  auto loads = std::move(pending_);
  pending_.clear();
  for (const auto& load : loads) Load(load);
}

bool SceneManager::Load(const PendingLoad& load) {
  // Looked up before anything is unloaded, so an unknown name leaves the current scenes as they
  // were.
  const SceneDefinition* definition = engine_.Templates().FindScene(load.name);
  if (!definition) {
    Debug::LogError("Scene not found: " + load.name);
    return false;
  }
  auto scene = std::make_unique<Scene>(engine_, definition->name);
  Scene* raw = scene.get();
  if (load.mode == SceneLoadMode::Single) {
    additive_.clear();
    active_.reset();  // destroys every object and component of the old scene
    active_ = std::move(scene);
    engine_.time().MarkLevelLoaded();
  } else {
    additive_.push_back(std::move(scene));
  }
  // Runs once the scene is installed, so it is already among LoadedScenes while its objects are
  // built.
  TemplateInstantiator(*raw).InstantiateScene(*definition);
  return true;
}

Scene& SceneManager::CreateEmptyScene(const std::string& name) {
  additive_.clear();
  active_ = std::make_unique<Scene>(engine_, name);
  engine_.time().MarkLevelLoaded();
  return *active_;
}

// Moves the whole hierarchy: the climb to the root is needed because scenes hand over roots.
void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  while (object->Parent()) object = object->Parent();
  Scene& from = object->scene();
  if (&from != persistent_.get()) from.TransferRoot(object, *persistent_);
}

// The order matters to FindWithTag, where the active scene wins and the persistent one comes last.
// The pointers do not own their scenes.
std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> scenes;
  if (active_) scenes.push_back(active_.get());
  for (auto& s : additive_) scenes.push_back(s.get());
  scenes.push_back(persistent_.get());
  return scenes;
}

void SceneManager::RunPendingStarts() {
  for (Scene* s : LoadedScenes()) s->RunPendingStarts();
}

void SceneManager::Tick() {
  for (Scene* s : LoadedScenes()) s->Tick();
}

void SceneManager::LateTick() {
  for (Scene* s : LoadedScenes()) s->LateTick();
}

void SceneManager::FlushDestroys() {
  for (Scene* s : LoadedScenes()) s->FlushDestroys();
}

void SceneManager::StructureChanged(const ComponentTypeMask& types) {
  // Advances even for an empty mask; then no type is stamped and cached searches stay fresh.
  ++structureVersion_;
  types.ForEachBit([&](int bit) { typeChanged_[static_cast<std::size_t>(bit)] = structureVersion_; });
}

void SceneManager::RegisterSearch(CachedSearch& cache, std::function<bool(Component*)> finds) const {
  cache.finds = std::move(finds);
  // Types present now; a type that comes later is classified when its first component arrives.
  for (const auto& [type, components] : liveByType_)
    if (!components.empty() && cache.finds(components.front())) cache.types.Add(components.front()->DynamicTypeIndex());
  // The address stays valid because std::map does not move its elements on insertion.
  registeredSearches_.push_back(&cache);
}

bool SceneManager::IsFresh(const CachedSearch& cache) const {
  if (cache.version == 0) return false;
  bool fresh = true;
  cache.types.ForEachBit([&](int bit) {
    // A result collected at version 7 survives a change stamped 7 but not one stamped 8.
    if (typeChanged_[static_cast<std::size_t>(bit)] > cache.version) fresh = false;
  });
  return fresh;
}

void SceneManager::ClassifyForSearches(Component& component) {
  const auto type = static_cast<std::size_t>(component.DynamicTypeIndex());
  if (type >= classifiedBy_.size()) classifiedBy_.resize(type + 1, 0);
  // Resumes where this type left off: with five searches registered and three already asked, only
  // the last two are tested.
  for (std::size_t i = classifiedBy_[type]; i < registeredSearches_.size(); ++i)
    if (registeredSearches_[i]->finds(&component)) registeredSearches_[i]->types.Add(static_cast<int>(type));
  classifiedBy_[type] = registeredSearches_.size();
}

void SceneManager::ComponentAdded(Component& component) {
  liveByType_[&typeid(component)].push_back(&component);
  ClassifyForSearches(component);
}

void SceneManager::ComponentRemoved(Component& component) {
  // Keyed by dynamic type, so this must run before the derived part of the component is destroyed.
  auto it = liveByType_.find(&typeid(component));
  if (it == liveByType_.end()) return;
  auto& list = it->second;
  auto found = std::find(list.begin(), list.end(), &component);
  if (found == list.end()) return;
  *found = list.back();
  list.pop_back();
}

GameObject* SceneManager::FindWithTag(const std::string& tag) const {
  for (Scene* s : LoadedScenes())
    if (GameObject* o = s->FindWithTag(tag)) return o;
  return nullptr;
}

}  // namespace curbside
