#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/data/FieldCodec.h"
#include "platform/data/FieldTable.h"
#include "platform/scene/Component.h"

namespace curbside {

// Component types by their data name, with a factory and the field table that reads them.
class ComponentRegistry {
 public:
  struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(Component&, const nlohmann::json&, const FieldReader&)> readFields;
    // The operations its field table offers to scene data (see FieldTable::Operation).
    std::function<bool(const std::string&)> hasOperation;
    std::function<bool(const std::string&, const nlohmann::json*, const FieldReader&, std::function<void(Component&)>&)>
        bindOperation;
  };

  // T provides `static void Describe(FieldTable<T>&)` when it has data fields.
  template <class T>
  void Register(const std::string& name) {
    auto table = std::make_shared<FieldTable<T>>();
    if constexpr (requires(FieldTable<T>& t) { T::Describe(t); }) T::Describe(*table);
    TypeInfo info;
    info.name = name;
    info.create = [] { return std::make_unique<T>(); };
    info.readFields = [table](Component& c, const nlohmann::json& j, const FieldReader& r) {
      return table->ReadAll(static_cast<T&>(c), j, r);
    };
    info.hasOperation = [table](const std::string& operation) { return table->HasOperation(operation); };
    info.bindOperation = [table](const std::string& operation, const nlohmann::json* argument, const FieldReader& r,
                                 std::function<void(Component&)>& out) {
      typename FieldTable<T>::Call call;
      if (!table->BindOperation(operation, argument, r, call)) return false;
      out = [call = std::move(call)](Component& c) { call(static_cast<T&>(c)); };
      return true;
    };
    types_[name] = std::move(info);
  }

  const TypeInfo* Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
  }

  // Creates the component, named with its type, without running any hook.
  std::unique_ptr<Component> Create(const TypeInfo& type) const;

 private:
  std::map<std::string, TypeInfo> types_;
};

}  // namespace curbside
