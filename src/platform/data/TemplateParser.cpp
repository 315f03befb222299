/*
 * Turns one JSON object into an ObjectTemplate, calling itself for each child and ParseComponent
 * for each component. The name is read first because later error locations and child paths are
 * built from it. After that a fault does not stop the walk: it is reported, ok turns false and the
 * remaining keys are still checked. So out can be partly filled when Parse returns false, and
 * callers discard it.
 */
#include "platform/data/TemplateParser.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"

namespace curbside {

namespace {

// Listing a key here only stops the unknown-key error; a new one also needs a branch in Parse, or
// its value is silently ignored.
const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "components", "children"};

bool IsObjectKey(const std::string& key) {
  for (const char* k : kObjectKeys)
    if (key == k) return true;
  return false;
}

}  // namespace

bool TemplateParser::Parse(const nlohmann::json& json, ObjectTemplate& out, DataErrors& errors,
                           const std::string& parentPath) {
  // The object's own name is not known yet, so an error here is placed by its parent, as in
  // "Bus/<child>".
  DataLocation where{file_, parentPath.empty() ? "<root>" : parentPath + "/<child>", "", ""};
  if (!json.is_object()) {
    errors.Add(where, "expected an object");
    return false;
  }
  if (!json.contains("name") || !json["name"].is_string() || json["name"].get<std::string>().empty()) {
    errors.Add(where, "missing or empty \"name\"");
    return false;
  }
  out.name = json["name"].get<std::string>();
  out.sourceFile = file_;
  const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
  where.object = path;
  bool ok = true;
  // No resolver or template library is passed: the keys read here hold plain values, not
  // references.
  FieldReader reader{where, &errors, nullptr, nullptr};
  for (auto& [key, value] : json.items()) {
    reader.where.field = key;
    if (!IsObjectKey(key)) {
      reader.Error("unknown key");
      ok = false;
    } else if (key == "tag") {
      ok = FieldCodec<std::string>::Read(value, out.tag, reader) && ok;
    } else if (key == "layer") {
      ok = FieldCodec<std::int32_t>::Read(value, out.layer, reader) && ok;
      if (out.layer < 0 || out.layer > 31) reader.Error("layer must be 0 to 31"), ok = false;
    } else if (key == "active") {
      ok = FieldCodec<bool>::Read(value, out.active, reader) && ok;
    } else if (key == "position") {
      ok = FieldCodec<glm::vec3>::Read(value, out.position, reader) && ok;
    } else if (key == "rotation") {
      ok = FieldCodec<glm::vec3>::Read(value, out.rotationEuler, reader) && ok;
    } else if (key == "scale") {
      ok = FieldCodec<glm::vec3>::Read(value, out.scale, reader) && ok;
    } else if (key == "components") {
      if (!value.is_array()) {
        reader.Error("expected an array");
        ok = false;
        continue;
      }
      for (const auto& c : value) ok = ParseComponent(c, path, out, errors) && ok;
    } else if (key == "children") {
      if (!value.is_array()) {
        reader.Error("expected an array");
        ok = false;
        continue;
      }
      for (const auto& c : value) {
        ObjectTemplate child;
        // A child that fails is left out, but its siblings are still parsed.
        if (Parse(c, child, errors, path)) {
          out.children.push_back(std::move(child));
        } else {
          ok = false;
        }
      }
    }
  }
  return ok;
}

bool TemplateParser::ParseComponent(const nlohmann::json& json, const std::string& objectPath, ObjectTemplate& out,
                                    DataErrors& errors) {
  DataLocation where{file_, objectPath, "", ""};
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
    errors.Add(where, "a component needs a \"type\" name");
    return false;
  }
  ComponentData data;
  data.type = json["type"].get<std::string>();
  where.component = data.type;
  if (!registry_.Find(data.type)) {
    errors.Add(where, "unknown component type");
    return false;
  }
  data.fields = json;
  // "type" picks the component and is not one of its fields; left in, it would reach readFields
  // along with them.
  data.fields.erase("type");
  out.components.push_back(std::move(data));
  return true;
}

}  // namespace curbside
