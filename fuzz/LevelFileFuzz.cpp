// A level file as a designer might break it: read, checked and, when it reads, expanded into
// the level template the game instantiates.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/LevelFile.h"
#include "board/LevelTemplateBuilder.h"
#include "platform/data/JsonFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace curbside;
  const std::string text(reinterpret_cast<const char*>(data), size);
  DataErrors errors;
  const auto json = ParseJsonText(text, "fuzz.json", errors);
  if (!json) return 0;
  LevelFile level;
  if (!LevelFile::Parse(*json, "fuzz.json", level, errors)) return 0;
  static const ObjectTemplate passenger = [] {
    ObjectTemplate p;
    p.name = "Customer";
    return p;
  }();
  LevelTemplateBuilder::Context context;
  context.passenger = &passenger;
  const ObjectTemplate built = LevelTemplateBuilder::Build(level, context);
  // Every cell of a board that reads becomes at most one object of the template.
  if (built.children.empty()) __builtin_trap();
  return 0;
}
