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

  // Operations that scene data may call (a button's OnClick): without an argument, or with one
  // read as a field of its type is (an integer, a number, a flag, a text, an object path).
  using Call = std::function<void(Owner&)>;
  FieldTable& Operation(std::string name, void (Owner::*operation)()) {
    operations_.push_back({std::move(name), [operation](const nlohmann::json* argument, const FieldReader& r, Call& out) {
                             if (argument) return r.Error("takes no argument"), false;
                             out = [operation](Owner& owner) { (owner.*operation)(); };
                             return true;
                           }});
    return *this;
  }
  template <class A>
  FieldTable& Operation(std::string name, void (Owner::*operation)(A));  // defined in FieldCodec.h

  bool HasOperation(const std::string& name) const { return FindOperation(name) != nullptr; }
  // Reads the argument (null: none given) and binds the call; false, with an error, when there
  // is no such operation or the argument does not fit it.
  bool BindOperation(const std::string& name, const nlohmann::json* argument, const FieldReader& r, Call& out) const {
    const OperationEntry* entry = FindOperation(name);
    if (!entry) return r.Error("no operation '" + name + "'"), false;
    return entry->bind(argument, r, out);
  }

 private:
  struct OperationEntry {
    std::string name;
    std::function<bool(const nlohmann::json*, const FieldReader&, Call&)> bind;
  };
  const OperationEntry* FindOperation(const std::string& name) const {
    for (const auto& o : operations_)
      if (o.name == name) return &o;
    return nullptr;
  }
  std::vector<OperationEntry> operations_;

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
