/*
 * Reads one query parameter by letting JavaScript write it into a fixed buffer on the C++ stack.
 */
#include "platform/web/PageAddress.h"

#include <emscripten.h>

#include <array>

namespace curbside {

namespace {

// clang-format off
EM_JS(void, curbside_page_parameter, (const char* name, char* out, int capacity), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name)) || '';
  stringToUTF8(value, out, capacity);
});
// clang-format on

}  // namespace

std::string PageAddress::Parameter(const char* name) {
  std::array<char, 256> value{};
  curbside_page_parameter(name, value.data(), static_cast<int>(value.size()));
  // stringToUTF8 ends the text with a zero inside the buffer, so this conversion stops there.
  return value.data();
}

}  // namespace curbside
