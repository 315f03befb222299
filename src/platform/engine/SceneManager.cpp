#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/TemplateInstantiator.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/engine/Engine.h"

namespace curbside {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>(engine, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::UnloadAll() {
  additive_.clear();
  active_.reset();
  if (persistent_) persistent_->DestroyAll();
}

bool SceneManager::LoadNow(const std::string& name, SceneLoadMode mode) { return Load({name, mode}); }

void SceneManager::RequestLoad(const std::string& name, SceneLoadMode mode) { pending_.push_back({name, mode}); }

void SceneManager::RequestReload() {
  if (active_) RequestLoad(active_->Name(), SceneLoadMode::Single);
}

void SceneManager::ApplyPendingLoads() {
  auto loads = std::move(pending_);
  pending_.clear();
  for (const auto& load : loads) Load(load);
}

bool SceneManager::Load(const PendingLoad& load) {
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
  TemplateInstantiator(*raw).InstantiateScene(*definition);
  return true;
}

Scene& SceneManager::CreateEmptyScene(const std::string& name) {
  additive_.clear();
  active_ = std::make_unique<Scene>(engine_, name);
  engine_.time().MarkLevelLoaded();
  return *active_;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  while (object->Parent()) object = object->Parent();
  Scene& from = object->scene();
  if (&from != persistent_.get()) from.TransferRoot(object, *persistent_);
}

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

void SceneManager::ComponentAdded(Component& component) { liveByType_[&typeid(component)].push_back(&component); }

void SceneManager::ComponentRemoved(Component& component) {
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
