#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "designer/EditorChecker.h"

// The level editor's WebAssembly (web/editor.mjs loads it): the game's own level checks, run on
// each draft the designer paints.

namespace {

constexpr const char* kDataDir = "/levels";
constexpr const char* kDraftFile = "/draft/level.json";

std::unique_ptr<curbside::EditorChecker> checker;
std::string reply;  // the last text handed to the page; valid until the next call

}  // namespace

extern "C" {
// Loads the game's data; 0 (with the errors on the console) when it does not load.
EMSCRIPTEN_KEEPALIVE int curbside_editor_start() {
  checker = std::make_unique<curbside::EditorChecker>();
  curbside::DataErrors errors;
  if (checker->Load(kDataDir, kDraftFile, errors)) return 1;
  for (const auto& m : errors.Messages()) std::fprintf(stderr, "error: %s\n", m.c_str());
  checker.reset();
  return 0;
}

// The findings of `curbside check` for a level file's text, as JSON (EditorChecker::Check).
EMSCRIPTEN_KEEPALIVE const char* curbside_editor_check(const char* levelText) {
  reply = checker ? checker->Check(levelText).dump() : "null";
  return reply.c_str();
}
}

int main() { return 0; }
