#pragma once
#include <optional>
#include <string_view>
#include <utility>

namespace curbside {

// Specialise for an enumeration to make it readable from data and printable in logs:
//   template <> struct EnumNames<Colour> { static constexpr std::pair<Colour, std::string_view> table[] = {...}; };
template <class E>
struct EnumNames;

template <class E>
std::string_view EnumName(E value) {
  for (const auto& [v, name] : EnumNames<E>::table)
    if (v == value) return name;
  return "?";
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& [v, n] : EnumNames<E>::table)
    if (n == name) return v;
  return std::nullopt;
}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::table; };

}  // namespace curbside
