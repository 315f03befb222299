/*
 * Converts JSON values into C++ members, choosing the codec from the member's type at compile
 * time. A field table calls the codec of each field it finds, and the codecs for arrays, maps and
 * records call those of their parts, so nested data is read by recursion. Each container step
 * extends where.field in its own copy of the reader, which lets an error name the exact element. A
 * false result travels up while the siblings are still read, so one load reports several errors.
 * FieldTable's Field and one-argument Operation are defined at the end because they need the
 * codecs.
 */
#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/data/EnumNames.h"
#include "platform/data/FieldReader.h"
#include "platform/data/FieldTable.h"
#include "platform/data/JsonFile.h"
#include "platform/data/TemplateRef.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace curbside {

bool ResolveTemplateRef(const std::string& name, TemplateRef& out, const FieldReader& reader);

// Reads one value of type V from data. Returns false (after reporting) on a wrong type.
template <class V>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static bool Read(const nlohmann::json& j, bool& out, const FieldReader& r) {
    // The comma runs Error first and then makes false the returned value; the codecs below use the
    // same form.
    if (!j.is_boolean()) return r.Error("expected true or false"), false;
    out = j.get<bool>();
    return true;
  }
};

template <>
struct FieldCodec<std::int32_t> {
  static bool Read(const nlohmann::json& j, std::int32_t& out, const FieldReader& r) {
    // The parser stores 3.0 as a floating-point number, so it is refused here although its value
    // is whole.
    if (!j.is_number_integer()) return r.Error("expected an integer"), false;
    if (!IsInt32(j)) return r.Error("integer out of range"), false;
    out = static_cast<std::int32_t>(j.get<std::int64_t>());
    return true;
  }
};

template <>
struct FieldCodec<std::uint32_t> {
  static bool Read(const nlohmann::json& j, std::uint32_t& out, const FieldReader& r) {
    // The sign is tested before the value is read as unsigned: -1 would otherwise turn into
    // 18446744073709551615 and be reported as out of range.
    if (!j.is_number_integer() || (!j.is_number_unsigned() && j.get<std::int64_t>() < 0))
      return r.Error("expected a non-negative integer"), false;
    if (j.get<std::uint64_t>() > UINT32_MAX) return r.Error("integer out of range"), false;
    out = j.get<std::uint32_t>();
    return true;
  }
};

template <>
struct FieldCodec<float> {
  static bool Read(const nlohmann::json& j, float& out, const FieldReader& r) {
    if (!j.is_number()) return r.Error("expected a number"), false;
    out = j.get<float>();
    return true;
  }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const nlohmann::json& j, std::string& out, const FieldReader& r) {
    if (!j.is_string()) return r.Error("expected a string"), false;
    out = j.get<std::string>();
    return true;
  }
};

template <int N, class T>
bool ReadVector(const nlohmann::json& j, glm::vec<N, T>& out, const FieldReader& r) {
  bool ok = j.is_array() && static_cast<int>(j.size()) == N;
  // ok in the loop condition keeps j[i] from being reached when j is no array or has the wrong
  // length. Integer vectors refuse fractions, and out is written only after every element has
  // passed.
  for (int i = 0; ok && i < N; ++i) ok = std::is_integral_v<T> ? j[i].is_number_integer() : j[i].is_number();
  if (!ok) return r.Error("expected an array of " + std::to_string(N) + " numbers"), false;
  for (int i = 0; i < N; ++i) out[i] = j[i].get<T>();
  return true;
}

template <int N, class T>
struct FieldCodec<glm::vec<N, T>> {
  static bool Read(const nlohmann::json& j, glm::vec<N, T>& out, const FieldReader& r) { return ReadVector(j, out, r); }
};

template <NamedEnum E>
struct FieldCodec<E> {
  static bool Read(const nlohmann::json& j, E& out, const FieldReader& r) {
    if (j.is_string()) {
      if (auto v = EnumFromName<E>(j.get<std::string>())) {
        out = *v;
        return true;
      }
      return r.Error("unknown name '" + j.get<std::string>() + "'"), false;
    }
    return r.Error("expected a name"), false;
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static bool Read(const nlohmann::json& j, std::vector<V>& out, const FieldReader& r) {
    if (!j.is_array()) return r.Error("expected an array"), false;
    std::vector<V> values;
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
      FieldReader element = r;
      // For the field "waves" the third element is reported as "waves[2]".
      element.where.field += "[" + std::to_string(i) + "]";
      V value{};
      // Read stands left of && so that it runs even after an earlier failure; with ok first, later
      // bad elements would go unreported.
      ok = FieldCodec<V>::Read(j[i], value, element) && ok;
      values.push_back(std::move(value));
    }
    // One bad element leaves the target with its former contents instead of a partly read array.
    if (ok) out = std::move(values);
    return ok;
  }
};

// Maps keyed by integers are written as objects whose member names are the decimal keys.
template <class V>
struct FieldCodec<std::map<std::int32_t, V>> {
  static bool Read(const nlohmann::json& j, std::map<std::int32_t, V>& out, const FieldReader& r) {
    if (!j.is_object()) return r.Error("expected an object"), false;
    std::map<std::int32_t, V> values;
    bool ok = true;
    for (auto& [key, value] : j.items()) {
      FieldReader element = r;
      element.where.field += "[" + key + "]";
      char* end = nullptr;
      // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
      // make a good key fail.
      errno = 0;
      long long k = std::strtoll(key.c_str(), &end, 10);
      // "12a" stops at the 'a' and is refused. An empty key needs its own test, because there end
      // already points at the terminator.
      if (key.empty() || *end != '\0') {
        element.Error("expected an integer key");
        ok = false;
        continue;
      }
      // 3000000000 fits a long long without ERANGE, so the int32 limits are compared as well.
      if (errno == ERANGE || k < INT32_MIN || k > INT32_MAX) {
        element.Error("integer key out of range");
        ok = false;
        continue;
      }
      V v{};
      ok = FieldCodec<V>::Read(value, v, element) && ok;
      // Different spellings can give the same key: "07" and "7" both store under 7, and the one
      // visited later replaces the other.
      values[static_cast<std::int32_t>(k)] = std::move(v);
    }
    if (ok) out = std::move(values);
    return ok;
  }
};

template <>
struct FieldCodec<TemplateRef> {
  static bool Read(const nlohmann::json& j, TemplateRef& out, const FieldReader& r) {
    // Null is refused here, unlike in the object references below, where it clears the reference.
    if (!j.is_string()) return r.Error("expected a template name"), false;
    return ResolveTemplateRef(j.get<std::string>(), out, r);
  }
};

// True with object still null means that the path is good but no objects exist yet, as in the
// validation pass.
bool ResolveObjectPath(const nlohmann::json& j, GameObject*& object, const FieldReader& r);

template <>
struct FieldCodec<Ref<GameObject>> {
  static bool Read(const nlohmann::json& j, Ref<GameObject>& out, const FieldReader& r) {
    if (j.is_null()) return out = nullptr, true;
    GameObject* object = nullptr;
    if (!ResolveObjectPath(j, object, r)) return false;
    out = object;
    return true;
  }
};

// A reference to a component: the path of its object. Checked for the component at instantiation.
template <class C>
  requires std::is_base_of_v<Component, C>
struct FieldCodec<Ref<C>> {
  static bool Read(const nlohmann::json& j, Ref<C>& out, const FieldReader& r) {
    if (j.is_null()) return out = nullptr, true;
    GameObject* object = nullptr;
    if (!ResolveObjectPath(j, object, r)) return false;
    if (!object) {  // validation pass: the data must give that object such a component
      // dynamic_cast also accepts components derived from C. This branch needs r.resolver to be
      // set, and it leaves out untouched on success.
      auto isC = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
      if (r.resolver->HasComponent(j.get<std::string>(), isC)) return true;
      return r.Error("object '" + j.get<std::string>() + "' has no such component"), false;
    }
    C* component = object->GetComponent<C>();
    if (!component) return r.Error("object '" + j.get<std::string>() + "' has no such component"), false;
    out = component;
    return true;
  }
};

// Plain records: a type with `static void Describe(FieldTable<R>&)`, written as a JSON object.
template <class R>
  requires requires(FieldTable<R>& t) { R::Describe(t); }
struct FieldCodec<R> {
  static bool Read(const nlohmann::json& j, R& out, const FieldReader& r) {
    // Built on the first read of an R and shared by all later ones. ReadAll writes straight into
    // out, so members absent from the data keep their values and a failed read can leave some
    // members already changed.
    static const FieldTable<R> table = [] {
      FieldTable<R> t;
      R::Describe(t);
      return t;
    }();
    return table.ReadAll(out, j, r);
  }
};

// How an operation's argument is kept between the load and the call: an object as a handle.
template <class A>
struct OperationArgument {
  using Stored = std::decay_t<A>;
  static const Stored& Pass(const Stored& value) { return value; }
};
template <>
struct OperationArgument<GameObject*> {
  using Stored = Ref<GameObject>;
  // The handle is looked up at each call, so no raw pointer is kept between load and call.
  static GameObject* Pass(const Stored& value) { return value.Get(); }
};

template <class Owner>
template <class A>
FieldTable<Owner>& FieldTable<Owner>::Operation(std::string name, void (Owner::*operation)(A)) {
  operations_.push_back({std::move(name), [operation](const nlohmann::json* argument, const FieldReader& r, Call& out) {
                           if (!argument) return r.Error("needs an argument"), false;
                           using Arg = OperationArgument<A>;
                           typename Arg::Stored value{};
                           // The codec follows the decayed type: a parameter of const std::string&
                           // is read and kept as a std::string.
                           if (!FieldCodec<typename Arg::Stored>::Read(*argument, value, r)) return false;
                           // The call holds its own copy of the value, so it can run repeatedly
                           // and after the JSON is gone.
                           out = [operation, value](Owner& owner) { (owner.*operation)(Arg::Pass(value)); };
                           return true;
                         }});
  return *this;
}

template <class Owner>
template <class M>
FieldTable<Owner>& FieldTable<Owner>::Field(std::string name, M Owner::*member) {
  // Only the pointer to member is captured; the owner arrives with each read, so one table serves
  // all objects of its type.
  fields_.push_back({std::move(name), [member](Owner& owner, const nlohmann::json& j, const FieldReader& r) {
                       return FieldCodec<M>::Read(j, owner.*member, r);
                     }});
  return *this;
}

}  // namespace curbside
