/*
 * Reads one button call from JSON and checks it against the registered component types. Read
 * splits the operation name, finds the type, binds the operation with its argument into a
 * callable, and last resolves the optional target. Each failure is reported through the reader
 * under the field at fault and returns false, which may leave the output partly filled.
 */
#include "platform/ui/ButtonCall.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/data/TemplateLibrary.h"

namespace curbside {

namespace {

// Works on a copy of the reader with the key appended to its field path, so errors name the inner
// field and the caller's reader keeps its own path.
FieldReader Member(const FieldReader& r, const std::string& key) {
  FieldReader member = r;
  member.where.field += "." + key;
  return member;
}

bool ResolveTarget(const nlohmann::json& path, ButtonCall& out, const FieldReader& r) {
  GameObject* object = nullptr;
  if (!ResolveObjectPath(path, object, r)) return false;
  // Captures the output by reference and compares with its type name, so Read must set that name
  // before calling here.
  auto isType = [&out](const Component& c) { return c.TypeName() == out.typeName; };
  out.targeted = true;
  if (!object) {  // validation pass: the data must give that object such a component
    if (r.resolver->HasComponent(path.get<std::string>(), isType)) return true;
  } else {
    // The first component of the type wins when the object has several.
    for (const auto& component : object->Components()) {
      if (!isType(*component)) continue;
      out.target = component.get();
      return true;
    }
  }
  return r.Error("object '" + path.get<std::string>() + "' has no " + out.typeName), false;
}

}  // namespace

bool FieldCodec<ButtonCall>::Read(const nlohmann::json& j, ButtonCall& out, const FieldReader& r) {
  if (!j.is_object()) return r.Error("expected an object with \"Operation\""), false;
  // Unknown keys are errors, so a misspelt optional key such as Target is reported instead of
  // being silently ignored.
  for (const auto& [key, value] : j.items()) {
    if (key != "Target" && key != "Operation" && key != "Argument") return Member(r, key).Error("unknown field"), false;
  }
  const FieldReader opReader = Member(r, "Operation");
  const auto op = j.find("Operation");
  const std::string full = op != j.end() && op->is_string() ? op->get<std::string>() : std::string();
  const std::size_t dot = full.find('.');
  // Needs text on both sides of the first dot. "UIHandler.OpenCompletePanel" has it at index 9,
  // giving type "UIHandler" and operation "OpenCompletePanel". A missing or non-string Operation
  // arrives here as an empty string and fails the same way.
  if (dot == std::string::npos || dot == 0 || dot + 1 == full.size()) {
    return opReader.Error("expected \"ComponentType.Operation\""), false;
  }
  out.typeName = full.substr(0, dot);
  out.operation = full.substr(dot + 1);

  const ComponentRegistry::TypeInfo* type = r.templates ? r.templates->Registry().Find(out.typeName) : nullptr;
  if (!type) return opReader.Error("unknown component type '" + out.typeName + "'"), false;
  if (!type->hasOperation(out.operation)) {
    return opReader.Error(out.typeName + " has no operation '" + out.operation + "'"), false;
  }
  const auto argument = j.find("Argument");
  // A missing argument is passed as null, which leaves it to the binder to accept or refuse that.
  if (!type->bindOperation(out.operation, argument == j.end() ? nullptr : &*argument, Member(r, "Argument"), out.call)) {
    return false;
  }
  const auto target = j.find("Target");
  // Without a Target the call stays untargeted, and Button::MakeCall searches for the component at
  // press time.
  return target == j.end() || ResolveTarget(*target, out, Member(r, "Target"));
}

}  // namespace curbside
