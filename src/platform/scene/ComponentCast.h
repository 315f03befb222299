#pragma once
#include <vector>

namespace curbside {

// dynamic_cast for component searches, with the answer remembered per dynamic type: a failing
// dynamic_cast compares type names one by one, and searches make thousands of them per frame.
// The answers are kept by the component's dynamic type index, so a repeated question is one
// array read.
template <class T, class C>
T* ComponentCast(C* component) {  // C is Component; a parameter so the header needs no definition
  static std::vector<signed char> isA;  // by type index: -1 not asked yet, else 0 or 1
  if (!component) return nullptr;
  const auto type = static_cast<std::size_t>(component->DynamicTypeIndex());
  if (type >= isA.size()) isA.resize(type + 1, -1);
  if (isA[type] < 0) isA[type] = dynamic_cast<T*>(component) != nullptr ? 1 : 0;
  return isA[type] != 0 ? static_cast<T*>(component) : nullptr;
}

}  // namespace curbside
