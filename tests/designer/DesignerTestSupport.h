#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ScratchDir.h"
#include "support/VirtualDisplay.h"

namespace curbside::testing {

inline std::filesystem::path DesignerLevel(const std::string& name) {
  return std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests" / "designer" / "data" / name;
}

inline std::string GameDataDir() { return (std::filesystem::path(CURBSIDE_SOURCE_DIR) / "levels").string(); }

// What a run of the real program printed and how it ended.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the game's program with `arguments` (already quoted where needed) in `dir`.
inline ProgramRun RunGame(const ScratchDir& dir, const std::string& arguments) {
  const std::string out = (dir / "stdout.txt").string();
  const std::string err = (dir / "stderr.txt").string();
  const std::string command =
      Quoted(CURBSIDE_BINARY) + " " + arguments + " > " + Quoted(out) + " 2> " + Quoted(err) + " < /dev/null";
  ProgramRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ScratchDir::Read(out);
  run.err = ScratchDir::Read(err);
  return run;
}

}  // namespace curbside::testing
