#include "platform/animation/Animator.h"

#include "platform/data/FieldCodec.h"

namespace curbside {

void Animator::Describe(FieldTable<Animator>& t) {
  t.Field("KeepStateOnDisable", &Animator::KeepStateOnDisable);
}

void Animator::SetBool(const std::string& name, bool value) { _bools[name] = value; }

bool Animator::GetBool(const std::string& name) const {
  auto it = _bools.find(name);
  return it != _bools.end() && it->second;
}

void Animator::OnDisabled() {
  if (!KeepStateOnDisable) _bools.clear();
}

}  // namespace curbside
