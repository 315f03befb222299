#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace curbside {

// The most a file named from outside (level, data, script, replay) may hold: far above anything
// the game writes or ships.
inline constexpr std::uintmax_t kMaxTextFileBytes = 64u * 1024u * 1024u;

struct TextFileRead {
  std::optional<std::string> text;  // the whole file, or nothing
  std::string problem;              // why there is no text: "a folder, not a file", ...
};

// Reads a whole file or pipe (--level-file <(cat F), /dev/stdin) of at most kMaxTextFileBytes.
// A device (/dev/zero) is refused before it is opened: reading one may never end.
TextFileRead ReadTextFile(const std::filesystem::path& file);

}  // namespace curbside
