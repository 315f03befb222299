#pragma once
#include <filesystem>
#include <map>
#include <memory>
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
  void AddScene(SceneDefinition scene);

  // Checks every component field of every template and scene: types, unknown fields, references.
  bool Validate(DataErrors& errors) const;
  bool ValidateTemplate(const ObjectTemplate& objectTemplate, DataErrors& errors) const;
  bool ValidateScene(const SceneDefinition& scene, DataErrors& errors) const;

  const ObjectTemplate* Find(const std::string& name) const;
  const SceneDefinition* FindScene(const std::string& name) const;
  std::vector<std::string> TemplateNames() const;
  const ComponentRegistry& Registry() const { return registry_; }

 private:
  bool InstanceOfTemplate(const nlohmann::json& entry, const std::filesystem::path& file, ObjectTemplate& out,
                          DataErrors& errors) const;

  const ComponentRegistry& registry_;
  std::map<std::string, std::unique_ptr<ObjectTemplate>> templates_;
  std::map<std::string, SceneDefinition> scenes_;
};

}  // namespace curbside
