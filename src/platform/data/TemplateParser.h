#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/DataErrors.h"
#include "platform/data/ObjectTemplate.h"

namespace curbside {

class ComponentRegistry;

// Reads the object tree of a template or scene file:
//   {"name": "Bus", "tag": "Bus", "layer": 3, "active": true, "position": [x, y, z],
//    "rotation": [x, y, z] (degrees), "scale": [x, y, z],
//    "components": [{"type": "BusComponent", "MinimumCapacity": 8}], "children": [...]}
// Only "name" is required. Unknown keys and unknown component types are errors; component
// fields are checked later, by TemplateLibrary::Validate, once every template is known.
class TemplateParser {
 public:
  TemplateParser(const ComponentRegistry& registry, std::string file) : registry_(registry), file_(std::move(file)) {}

  bool Parse(const nlohmann::json& json, ObjectTemplate& out, DataErrors& errors, const std::string& parentPath = {});

 private:
  bool ParseComponent(const nlohmann::json& json, const std::string& objectPath, ObjectTemplate& out,
                      DataErrors& errors);

  const ComponentRegistry& registry_;
  std::string file_;
};

}  // namespace curbside
