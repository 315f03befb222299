#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/data/DataErrors.h"
#include "platform/data/ObjectTemplate.h"

namespace curbside {

class ComponentRegistry;

// A scene file: its name and its root objects.
struct SceneDefinition {
  std::string name;
  std::string file;
  std::vector<ObjectTemplate> roots;
};

// Every template and scene the game can instantiate, by name. Loading validates all of them
// against the component registry, so instantiation itself cannot meet bad data.
class TemplateLibrary {
 public:
  explicit TemplateLibrary(const ComponentRegistry& registry) : registry_(registry) {}

  // Parses a template file: {"template": NAME, "object": {...}}. Fields are validated by Validate.
  bool LoadTemplateFile(const std::filesystem::path& file, DataErrors& errors);
  // Parses a scene file: {"scene": NAME, "objects": [...]}. An object entry may instead place a
  // loaded template: {"template": "Screens", "name": ..., "position": [...], "active": ...}.
  bool LoadSceneFile(const std::filesystem::path& file, DataErrors& errors);
  // Every *.json under dir/templates (template files) and dir/scene.json (the main scene).
  bool LoadDirectory(const std::filesystem::path& dir, DataErrors& errors);

  // Adds a template built in code (a level file expands into one). Replaces one of the same name.
  const ObjectTemplate& Add(const std::string& name, ObjectTemplate objectTemplate);
  // Names a template that is read only when first found (a level file, read when it is played),
  // so the start does not grow with the number of levels. `read` fills it, reporting into the
  // errors; the library then validates it. Replaces a deferred one of the same name.
  using Reader = std::function<bool(ObjectTemplate& out, DataErrors& errors)>;
  void AddDeferred(const std::string& name, Reader read);
  void AddScene(SceneDefinition scene);

  // Checks every component field of every template and scene: types, unknown fields, references.
  bool Validate(DataErrors& errors) const;
  bool ValidateTemplate(const ObjectTemplate& objectTemplate, DataErrors& errors) const;
  bool ValidateScene(const SceneDefinition& scene, DataErrors& errors) const;

  // The template of that name. A deferred one is read and validated at its first Find; when it
  // does not read, Find is null and its errors (file, object and field) are in the log, once.
  const ObjectTemplate* Find(const std::string& name) const;
  // A template of that name exists, read or deferred; nothing is read.
  bool Has(const std::string& name) const;
  // The template when it is read already; null for a deferred one.
  const ObjectTemplate* FindRead(const std::string& name) const;
  const SceneDefinition* FindScene(const std::string& name) const;
  std::vector<std::string> TemplateNames() const;
  const ComponentRegistry& Registry() const { return registry_; }

 private:
  bool InstanceOfTemplate(const nlohmann::json& entry, const std::filesystem::path& file, ObjectTemplate& out,
                          DataErrors& errors) const;

  const ObjectTemplate* ReadDeferred(const std::string& name) const;

  const ComponentRegistry& registry_;
  // Deferred templates move into templates_ when read: both are a cache of what is read.
  mutable std::map<std::string, std::unique_ptr<ObjectTemplate>> templates_;
  mutable std::map<std::string, Reader> deferred_;
  mutable std::set<std::string> unreadable_;
  std::map<std::string, SceneDefinition> scenes_;
};

}  // namespace curbside
