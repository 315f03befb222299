// A script file of actions for a headless or windowed run, as a tester might mistype it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace curbside;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<curbside::ScriptAction> actions;
  DataErrors errors;
  const bool ok = ParseScript(text, "fuzz.txt", actions, errors);
  // A script is refused with at least one reason, or read with none.
  if (ok != errors.Empty()) __builtin_trap();
  return 0;
}
