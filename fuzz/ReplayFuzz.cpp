// A replay file, as simulate keeps them and a designer passes them around: read, and when it
// reads, written again and read back as the same replay.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace curbside;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Replay replay;
  std::string error;
  if (!ParseReplay(text, replay, error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  Replay again;
  if (!ParseReplay(ReplayText(replay), again, error) || !(again == replay)) __builtin_trap();
  return 0;
}
