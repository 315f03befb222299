#pragma once
#include <typeinfo>
#include <unordered_map>

namespace curbside {

// dynamic_cast for component searches, with the answer remembered per dynamic type: a failing
// dynamic_cast compares type names one by one, and searches make thousands of them per frame.
// type_info objects are unique within the program, so their addresses are the keys.
template <class T, class C>
T* ComponentCast(C* component) {  // C is Component; a parameter so the header needs no definition
  static std::unordered_map<const std::type_info*, bool> isA;
  if (!component) return nullptr;
  const std::type_info* type = &typeid(*component);
  auto it = isA.find(type);
  if (it == isA.end()) it = isA.emplace(type, dynamic_cast<T*>(component) != nullptr).first;
  return it->second ? static_cast<T*>(component) : nullptr;
}

}  // namespace curbside
