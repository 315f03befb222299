#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/data/FieldReader.h"

namespace curbside {

// The data fields of a component or record: name, member, and through the member's type the
// codec that reads it. Declared once per type, in its own file (its static Describe).
template <class Owner>
class FieldTable {
 public:
  template <class M>
  FieldTable& Field(std::string name, M Owner::*member);  // defined in FieldCodec.h

  // Reads every member of a JSON object; unknown members and wrong types are reported.
  bool ReadAll(Owner& owner, const nlohmann::json& j, const FieldReader& reader) const {
    if (!j.is_object()) return reader.Error("expected an object"), false;
    bool ok = true;
    for (auto& [key, value] : j.items()) {
      FieldReader fieldReader = reader;
      fieldReader.where.field = reader.where.field.empty() ? key : reader.where.field + "." + key;
      const Entry* entry = FindField(key);
      if (!entry) {
        fieldReader.Error("unknown field");
        ok = false;
        continue;
      }
      ok = entry->read(owner, value, fieldReader) && ok;
    }
    return ok;
  }

  bool Has(const std::string& name) const { return FindField(name) != nullptr; }

 private:
  struct Entry {
    std::string name;
    std::function<bool(Owner&, const nlohmann::json&, const FieldReader&)> read;
  };
  const Entry* FindField(const std::string& name) const {
    for (const auto& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }
  std::vector<Entry> fields_;
};

}  // namespace curbside
