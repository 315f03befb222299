#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace curbside {

// A short fingerprint of a level's text, so a report or a replay can tell whether the level it
// measured is still the one on disk: FNV-1a (64 bits) of the bytes, as 16 hex digits.
class ContentHash {
 public:
  static std::string Of(std::string_view bytes);
  // Of the file's bytes; empty when it cannot be read.
  static std::string OfFile(const std::filesystem::path& file);
};

}  // namespace curbside
